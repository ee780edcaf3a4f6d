#!/usr/bin/env bash
# The installed desktop entry and file types as a desktop without a
# configured default opener (openbox, i3, LXDE) sees them through xdg-mime
# and gio: Pixwell opens its own types, but never becomes the opener of ZIP
# archives, with or without an archive program that claims them installed
# beside it; an SCL archive without an extension is typed by its signature,
# and a 13 824-byte gigascreen .img is a picture where disk images stay disks.
# Everything lives in temporary XDG data folders: the installed files, the
# base MIME database, and a made-up archive program's desktop entry.
# Usage: desktop_types.sh BUILD-DIR PATH-TO-SAMPLES
set -euo pipefail
build=$1
samples=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$tmp/install.log")"
# The system's base types (application/zip among them), without the
# system's desktop entries, so no installed program decides the answers.
mkdir -p "$tmp/system/mime/packages" "$tmp/system/applications" "$tmp/data-home/applications" \
  "$tmp/home" "$tmp/config" "$tmp/config-dirs" "$tmp/files"
cp /usr/share/mime/packages/freedesktop.org.xml "$tmp/system/mime/packages/"
update-mime-database "$tmp/system/mime" >/dev/null 2>&1 || fail "update-mime-database failed on the base types"
update-mime-database "$tmp/prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database failed on pixwell.xml"
update-desktop-database "$tmp/prefix/share/applications" || fail "update-desktop-database failed"

# Runs a command as a session with no desktop named sees the test's folders,
# the installed programs on its PATH (gio leaves out entries whose program
# it cannot find). data_dirs may name other data folders for one command.
data_dirs="$tmp/prefix/share:$tmp/system"
in_session() {
  env -i PATH="$tmp/prefix/bin:$PATH" HOME="$tmp/home" XDG_DATA_HOME="$tmp/data-home" \
    XDG_DATA_DIRS="$data_dirs" XDG_CONFIG_HOME="$tmp/config" \
    XDG_CONFIG_DIRS="$tmp/config-dirs" "$@"
}
default_for() { in_session xdg-mime query default "$1"; }
gio_type() { in_session gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }

# The answers mean something: Pixwell is the opener of its own types.
for type in application/x-trd-disk-image application/x-scl-archive image/x-zx-spectrum-screen; do
  [[ $(default_for "$type") == pixwell.desktop ]] || fail "xdg-mime does not answer pixwell.desktop for $type"
done

# No archive program: no opener at all for ZIP archives, and gio does not
# list Pixwell among the programs registered for them.
answer=$(default_for application/zip)
[[ -z $answer ]] || fail "xdg-mime answers '$answer' for application/zip with no archive program installed"
in_session gio mime application/zip >"$tmp/gio.txt" 2>&1 || true
! grep -q pixwell "$tmp/gio.txt" || fail "gio lists Pixwell for application/zip: $(cat "$tmp/gio.txt")"

# An archive program installed beside Pixwell (its entry in the same
# folder, named to sort after pixwell.desktop) is the opener.
cat >"$tmp/prefix/share/applications/zip-archiver.desktop" <<'EOF'
[Desktop Entry]
Type=Application
Name=Zip Archiver
Exec=true %f
MimeType=application/zip;application/x-tar;
EOF
update-desktop-database "$tmp/prefix/share/applications" || fail "update-desktop-database failed"
answer=$(default_for application/zip)
[[ $answer == zip-archiver.desktop ]] ||
  fail "xdg-mime answers '$answer' for application/zip beside an archive program, not zip-archiver.desktop"
in_session gio mime application/zip >"$tmp/gio.txt" 2>&1 || fail "gio mime failed: $(cat "$tmp/gio.txt")"
grep -q 'zip-archiver.desktop' "$tmp/gio.txt" || fail "gio does not name the archive program: $(cat "$tmp/gio.txt")"
! grep -q pixwell "$tmp/gio.txt" || fail "gio lists Pixwell for application/zip: $(cat "$tmp/gio.txt")"
# The same with the archive program in a data folder of its own.
mv "$tmp/prefix/share/applications/zip-archiver.desktop" "$tmp/system/applications/"
update-desktop-database "$tmp/prefix/share/applications" || fail "update-desktop-database failed"
update-desktop-database "$tmp/system/applications" || fail "update-desktop-database failed"
answer=$(default_for application/zip)
[[ $answer == zip-archiver.desktop ]] ||
  fail "xdg-mime answers '$answer' for application/zip with an archive program in another folder"

# File types: an SCL archive by its extension, and without one by its signature.
cp "$samples/screens.scl" "$tmp/files/screens"
cp "$samples/screens.scl" "$tmp/files/screens.scl"
[[ $(gio_type "$tmp/files/screens.scl") == application/x-scl-archive ]] || fail "screens.scl is not typed as an SCL archive"
type=$(gio_type "$tmp/files/screens")
[[ $type == application/x-scl-archive ]] || fail "an SCL archive without extension is typed '$type'"

# A gigascreen picture: two screens, 13 824 bytes, named .img as a raw disk
# image is. Pixwell is offered for it (and its thumbnailer, which names the
# same types); a 1.44 MB floppy image (a FAT boot sector, 0x55 0xAA ending
# sector 0) and an ext2 image stay raw disk images, by gio and by xdg-mime
# on a desktop that asks gio (LXDE here). Both with Pixwell's types in a
# folder of their own (an install under ~/.local) and in one database with
# the base types (the package's /usr/share/mime), where types of equal glob
# weight come out in another order.
mkdir -p "$tmp/combined/mime/packages"
cp "$tmp/system/mime/packages/freedesktop.org.xml" "$tmp/prefix/share/mime/packages/pixwell.xml" \
  "$tmp/combined/mime/packages/"
update-mime-database "$tmp/combined/mime" >/dev/null 2>&1 || fail "update-mime-database failed on both"
cat "$samples/testcard.scr" "$samples/testcard.scr" >"$tmp/files/picture.img"
[[ $(stat -c %s "$tmp/files/picture.img") == 13824 ]] || fail "the gigascreen is not 13824 bytes"
{
  printf '\xeb\x3c\x90MSDOS5.0\x00\x02\x01\x01\x00\x02\xe0\x00\x40\x0b\xf0\x09\x00\x12\x00\x02\x00'
  head -c 482 /dev/zero
  printf '\x55\xaa'
} >"$tmp/files/floppy.img"
truncate -s 1474560 "$tmp/files/floppy.img"
truncate -s 1474560 "$tmp/files/ext2.img"
printf '\x53\xef' | dd of="$tmp/files/ext2.img" bs=1 seek=1080 conv=notrunc status=none
xdg_type() { in_session XDG_CURRENT_DESKTOP=LXDE xdg-mime query filetype "$1"; }
for data_dirs in "$tmp/prefix/share:$tmp/system" "$tmp/combined"; do
  for file in picture.img:image/x-zx-spectrum-gigascreen floppy.img:application/x-raw-disk-image \
    ext2.img:application/x-raw-disk-image; do
    name=${file%%:*} expected=${file#*:}
    type=$(gio_type "$tmp/files/$name")
    [[ $type == "$expected" ]] || fail "gio types $name '$type', not $expected (data folders $data_dirs)"
    type=$(xdg_type "$tmp/files/$name")
    [[ $type == "$expected" ]] || fail "xdg-mime types $name '$type', not $expected (data folders $data_dirs)"
  done
done
data_dirs="$tmp/prefix/share:$tmp/system"
[[ $(default_for image/x-zx-spectrum-gigascreen) == pixwell.desktop ]] ||
  fail "xdg-mime does not answer pixwell.desktop for the gigascreen type"
in_session gio mime image/x-zx-spectrum-gigascreen >"$tmp/gio.txt" 2>&1 || fail "gio mime failed: $(cat "$tmp/gio.txt")"
grep -q pixwell.desktop "$tmp/gio.txt" || fail "gio does not offer Pixwell for gigascreens: $(cat "$tmp/gio.txt")"
grep -q 'image/x-zx-spectrum-gigascreen;' "$tmp/prefix/share/thumbnailers/pixwell.thumbnailer" ||
  fail "the thumbnailer does not name the gigascreen type"
in_session gio mime application/x-raw-disk-image >"$tmp/gio.txt" 2>&1 || true
! grep -q pixwell "$tmp/gio.txt" || fail "gio lists Pixwell for raw disk images: $(cat "$tmp/gio.txt")"
echo "desktop types: ok"
