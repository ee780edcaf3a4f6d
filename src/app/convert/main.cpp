// pixwell-convert: the command line converter; everything it does is in
// core/convert.
#include "core/convert/Converter.h"

#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pxw::runConvert(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0);
}
