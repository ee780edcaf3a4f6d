#!/usr/bin/env bash
# The Debian package: cpack builds it from the install rules; it holds the
# program, its desktop entry, file types, icons, metainfo and manual page
# under /usr, depends on the libraries the program links, and its desktop
# entry and metainfo pass their validators.
# Usage: package.sh BUILD-DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || fail "cpack failed: $(cat "$tmp/cpack.log")"
debs=("$tmp"/out/pixwell_*.deb)
[[ -f ${debs[0]} ]] || fail "no pixwell_*.deb: $(ls "$tmp/out")"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/files"
for f in /usr/bin/pixwell /usr/share/applications/pixwell.desktop /usr/share/mime/packages/pixwell.xml \
         /usr/share/icons/hicolor/scalable/apps/pixwell.svg /usr/share/metainfo/org.pixwell.Pixwell.metainfo.xml \
         /usr/share/man/man1/pixwell.1 /usr/bin/pixwell-convert /usr/share/man/man1/pixwell-convert.1 \
         /usr/share/thumbnailers/pixwell.thumbnailer; do
  grep -qx "$f" "$tmp/files" || fail "$f is not in the package"
done
for n in 16 32 48 64 128 256; do
  grep -qx "/usr/share/icons/hicolor/${n}x${n}/apps/pixwell.png" "$tmp/files" || fail "no ${n}x${n} icon in the package"
done

[[ $(dpkg-deb -f "$deb" Package) == pixwell ]] || fail "the package is not named pixwell"
[[ $(dpkg-deb -f "$deb" Section) == graphics ]] || fail "the package's section is not graphics"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libpng16-16 libgif7 libc6 qt6-qpa-plugins; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
desktop-file-validate "$tmp/root/usr/share/applications/pixwell.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/org.pixwell.Pixwell.metainfo.xml" ||
  fail "the metainfo does not validate"
# Every PNG icon has the size its folder names.
for n in 16 32 48 64 128 256; do
  [[ $(identify -format '%w %h' "$tmp/root/usr/share/icons/hicolor/${n}x${n}/apps/pixwell.png") == "$n $n" ]] ||
    fail "the ${n}x${n} icon has another size"
done
for page in pixwell pixwell-convert; do
  man --warnings -l "$tmp/root/usr/share/man/man1/$page.1" 2>"$tmp/man.log" >/dev/null
  [[ ! -s $tmp/man.log ]] || fail "the manual page $page.1 has faults: $(cat "$tmp/man.log")"
done
echo "package: ok"
