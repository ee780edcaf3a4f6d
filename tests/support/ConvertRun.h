// pixwell-convert run in the test's own process, as its main would run it.
#pragma once

#include "core/convert/Converter.h"

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

namespace pxw::test {

// A run's exit status and what it printed.
struct ConvertRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the converter on args (without the program's name); stop, when
// given, is the signal number a handler would set.
inline ConvertRun runConverter(const std::vector<std::string>& args, const std::atomic<int>* stop = nullptr)
{
    std::ostringstream out;
    std::ostringstream err;
    ConvertRun r;
    r.status = runConvert(args, out, err, false, stop);
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace pxw::test
