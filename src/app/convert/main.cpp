// pixwell-convert: the command line converter; everything it does is in
// core/convert.
#include "core/convert/Converter.h"

#include <iostream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Each picture allocates and frees the encoder's few hundred kilobytes;
    // keep them in the heap instead of mapping and trimming pages per file.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pxw::runConvert(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0);
}
