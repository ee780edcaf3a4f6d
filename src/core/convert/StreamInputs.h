// Inputs of pixwell-convert that can be read only once: "-" (standard
// input) and a pipe or socket named by its path (/dev/stdin when standard
// input is a pipe). Everything else reads its inputs by path, as often as
// it needs, so each of these is first copied into a private temporary
// folder and the copy is read in its place.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pxw {

// Whether input is read once from a stream: "-", or a path that names a
// pipe (FIFO) or socket.
bool isStreamInput(const std::string& input);

class StreamInputs {
public:
    StreamInputs() = default;
    StreamInputs(const StreamInputs&) = delete;
    StreamInputs& operator=(const StreamInputs&) = delete;
    // Removes the copies and their folder.
    ~StreamInputs();

    // Copies each stream input of inputs and puts its copy's path in its
    // place. A copy is named "stdin" for "-" and after the path's file name
    // otherwise (/dev/stdin gives stdin, a pipe pics.tap keeps its
    // extension), without an extension of its own unless the name has one:
    // its content tells what it is. Throws PlatformError, with the input as
    // given and the reason, when one cannot be read or copied.
    void copy(std::vector<std::string>& inputs);

    // Whether path is one of the copies.
    bool isCopy(const std::string& path) const;

    // text with each copy's path replaced by its input as given ("-" or the
    // path), for messages and listings.
    std::string shown(std::string text) const;

private:
    std::string folder_;                                    // empty until the first copy
    std::vector<std::pair<std::string, std::string>> copies_;  // the copy's path, the input as given
};

}  // namespace pxw
