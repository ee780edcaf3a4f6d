// gzip files (.gz), read through zlib (see sources/Archives.h): their content is
// one file, named like them without the extension, recognised and listed in
// turn. No MIME type of their own is claimed: the desktop offers them by
// what they hold (game.tap.gz).
#pragma once

#include "core/formats/Formats.h"

namespace pxw {

extern const ContainerFormat kGzipFormat;

}  // namespace pxw
