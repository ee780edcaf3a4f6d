#!/usr/bin/env bash
# The Debian package: cpack builds it from the install rules; it holds the
# program, its desktop entry, file types, icons, metainfo, compressed manual
# pages, copyright and changelog under /usr, depends on the libraries the
# program links, recommends the Wayland platform plugin, its desktop entry
# and metainfo pass their validators, its stripped programs start and
# convert, and lintian finds no error or warning in it (nor the info tags of
# hardening and stripping).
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
         /usr/share/man/man1/pixwell.1.gz /usr/bin/pixwell-convert /usr/share/man/man1/pixwell-convert.1.gz \
         /usr/share/thumbnailers/pixwell.thumbnailer /usr/share/doc/pixwell/copyright \
         /usr/share/doc/pixwell/changelog.gz /usr/share/lintian/overrides/pixwell; do
  grep -qx "$f" "$tmp/files" || fail "$f is not in the package"
done
for n in 16 32 48 64 128 256; do
  grep -qx "/usr/share/icons/hicolor/${n}x${n}/apps/pixwell.png" "$tmp/files" || fail "no ${n}x${n} icon in the package"
done

[[ $(dpkg-deb -f "$deb" Package) == pixwell ]] || fail "the package is not named pixwell"
[[ $(dpkg-deb -f "$deb" Section) == graphics ]] || fail "the package's section is not graphics"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo zlib1g libdeflate0 libgif7 libc6 qt6-qpa-plugins fonts-liberation; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q '\bqt6-wayland\b' <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"
# The description: a synopsis, then text lines (one leading blank: two
# would make apt show them verbatim) that do not repeat it, within 80 columns.
dpkg-deb -f "$deb" Description >"$tmp/description"
synopsis=$(head -n 1 "$tmp/description")
[[ -n $synopsis ]] || fail "the description has no synopsis"
! tail -n +2 "$tmp/description" | grep -qF "$synopsis" || fail "the long description repeats the synopsis"
! tail -n +2 "$tmp/description" | grep -q '^  ' || fail "description lines start with two blanks"
(( $(wc -l <"$tmp/description") > 3 )) || fail "the long description is missing"
(( $(awk '{ if (length($0) > m) m = length($0) } END { print m }' "$tmp/description") < 80 )) ||
  fail "a description line is 80 columns or longer"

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
  man --warnings -l "$tmp/root/usr/share/man/man1/$page.1.gz" 2>"$tmp/man.log" >/dev/null
  [[ ! -s $tmp/man.log ]] || fail "the manual page $page.1.gz has faults: $(cat "$tmp/man.log")"
done
# The metainfo's newest release and the changelog's latest entry are this
# version's.
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$tmp/root/usr/share/metainfo/org.pixwell.Pixwell.metainfo.xml" ||
  fail "the metainfo names no release $(dpkg-deb -f "$deb" Version)"
[[ $(zcat "$tmp/root/usr/share/doc/pixwell/changelog.gz" | head -n 1) == \
   "pixwell ($(dpkg-deb -f "$deb" Version)) "* ]] || fail "the changelog's latest entry is not version $(dpkg-deb -f "$deb" Version)"

# The packaged programs, stripped as they are, start: both name their
# version, and the converter turns a screen into a whole PNG file.
version=$(dpkg-deb -f "$deb" Version)
for program in pixwell pixwell-convert; do
  [[ $("$tmp/root/usr/bin/$program" --version 2>&1 | head -n 1) == *"$version"* ]] ||
    fail "the packaged $program does not start: $("$tmp/root/usr/bin/$program" --version 2>&1)"
done
head -c 6912 /dev/urandom >"$tmp/noise.scr"
"$tmp/root/usr/bin/pixwell-convert" -o "$tmp/converted" "$tmp/noise.scr" >"$tmp/convert.log" 2>&1 ||
  fail "the packaged pixwell-convert failed: $(cat "$tmp/convert.log")"
pngcheck -q "$tmp/converted/noise.png" >/dev/null || fail "the packaged converter's PNG is not whole"

# lintian, with explanations, pedantic and info tags shown: no error or
# warning, and none of the hardening and stripping tags. Whatever it cannot
# be satisfied on is overridden, with its reason, in cmake/debian/lintian-overrides.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup installs it)"
status=0
lintian -i -I --pedantic --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || status=$?
cat "$tmp/lintian.log"
(( status <= 1 )) || fail "lintian could not check the package (status $status)"
! grep -q '^[EW]: ' "$tmp/lintian.log" || fail "lintian reports errors or warnings: $(grep '^[EW]: ' "$tmp/lintian.log")"
! grep -qE '^[IP]: .*(hardening-|binary-has-unneeded-section|unstripped|description-)' "$tmp/lintian.log" ||
  fail "lintian reports hardening, stripping or description tags: $(grep '^[IP]: ' "$tmp/lintian.log")"
echo "package: ok"
