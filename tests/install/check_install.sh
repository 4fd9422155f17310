#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the tree: the program, its data folder, the
# desktop entry, icon, AppStream and file-type files, and what the desktop's own tools say of them.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR APP_ID VERSION
set -euo pipefail
BUILD="$1" SRC="$2" APP="$3" VERSION="$4"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
P="$WORK/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$P" >/dev/null

# The sanitizer pass builds no render plugin (RESMORA_BUILD_WEBENGINE=OFF): it runs nothing of the
# web engine, whose own code trips AddressSanitizer.
plugin=lib/resmora/plugins/libresmora_render.so
[ "${RESMORA_SKIP_WEBENGINE:-0}" = 1 ] && plugin=""
for f in bin/resmora share/resmora/RSQTemplate.htm "share/applications/$APP.desktop" \
         "share/icons/hicolor/scalable/apps/$APP.svg" "share/metainfo/$APP.metainfo.xml" \
         "share/mime/packages/$APP.xml" share/man/man1/resmora.1.gz share/doc/resmora/copyright \
         share/doc/resmora/changelog.gz share/lintian/overrides/resmora $plugin \
         share/doc/resmora-render/copyright share/doc/resmora-render/changelog.gz \
         share/resmora/looks/modern.htm share/resmora/looks/compact.htm share/resmora/spelling/cv-words.txt; do
  [ -f "$P/$f" ] || fail "$f is not installed"
done
# The PNG icons beside the SVG, each of its own size.
for size in 48 64 128; do
  png="$P/share/icons/hicolor/${size}x${size}/apps/$APP.png"
  [ -f "$png" ] || fail "the ${size} px icon is not installed"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "the ${size} px icon is $(file -b "$png")"
done
[ -x "$P/bin/resmora" ] || fail "bin/resmora cannot be run"
cmp -s "$SRC/data/RSQTemplate.htm" "$P/share/resmora/RSQTemplate.htm" || fail "the template differs from data/"
diff -r "$SRC/data/Help" "$P/share/resmora/Help" >/dev/null || fail "the help pages differ from data/Help"

# The installed program answers without a display, from wherever the prefix was moved.
mv "$P" "$WORK/moved"
P="$WORK/moved"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$P/bin/resmora" --version)"
[ "$out" = "Resmora $VERSION" ] || fail "--version printed '$out'"
# The moved program finds its render plugin and its looks: a PDF without a display.
if [ "${RESMORA_SKIP_WEBENGINE:-0}" = 1 ]; then
  echo "RESMORA_SKIP_WEBENGINE=1: the render plugin and the installed PDF export are not checked in this pass"
elif command -v pdfinfo >/dev/null; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$P/bin/resmora" --export-pdf \
      "$SRC/tests/fixtures/cvfile/example.rsq" "$WORK/cv.pdf" --look modern --paper a4 >/dev/null 2>&1 \
    || fail "the installed program did not write a PDF"
  pdfinfo "$WORK/cv.pdf" | grep -q '^Page size:.*(A4)' || fail "the installed program's PDF is not A4"
else
  echo "pdfinfo (poppler-utils) is not installed: the installed PDF export is not checked"
fi

# The program installed without its render plugin (the install part "program" alone, as the
# package resmora alone installs it) still works, and a PDF asked of it names the package to install.
PP="$WORK/program-only"
cmake --install "$BUILD" --prefix "$PP" --component program >/dev/null
[ -f "$PP/bin/resmora" ] && [ -f "$PP/share/resmora/looks/modern.htm" ] || fail "the program part lacks the program or its looks"
[ -e "$PP/lib" ] && fail "the program part installs $(cd "$PP" && find lib -type f)"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PP/bin/resmora" --version)" = "Resmora $VERSION" ] \
  || fail "the program part does not run"
status=0
err="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PP/bin/resmora" --export-pdf \
       "$SRC/tests/fixtures/cvfile/example.rsq" "$WORK/none.pdf" 2>&1 >/dev/null)" || status=$?
[ "$status" = 1 ] || fail "--export-pdf without the render plugin exited $status"
grep -qF "Install the package resmora-render" <<<"$err" || fail "--export-pdf without the render plugin said: $err"
[ -e "$WORK/none.pdf" ] && fail "--export-pdf without the render plugin wrote a file"
cmake --install "$BUILD" --prefix "$WORK/render-only" --component render >/dev/null
[ "$(cd "$WORK/render-only" && find . -type f | sort | tr '\n' ' ')" = \
  "${plugin:+./$plugin }./share/doc/resmora-render/changelog.gz ./share/doc/resmora-render/copyright " ] \
  || fail "the render part holds: $(cd "$WORK/render-only" && find . -type f)"

# ---- package documents (begin) ----
# The copyright file in Debian's machine-readable form, with the MIT licence of LICENSE.
copyright="$P/share/doc/resmora/copyright"
head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  || fail "the copyright file is not machine-readable"
grep -qx "Files: \*" "$copyright" && grep -qx "License: Expat" "$copyright" || fail "the copyright file names no licence"
diff <(sed -n '/^Permission is hereby granted/,$p' "$SRC/LICENSE") \
     <(sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed -n '/^ Permission is hereby granted/,$p' \
       | sed '/^$/d; s/^ //; s/^\.$//') >/dev/null \
  || fail "the copyright file's licence text differs from LICENSE"
# Every third-party piece compiled in is named with its licence, the licence's text given.
grep -qx "Files: kainjow/mustache.hpp" "$copyright" && grep -qx "License: BSL-1.0" "$copyright" \
  && grep -q "^ Boost Software License - Version 1.0" "$copyright" \
  || fail "the copyright file does not name the Mustache library and its licence"
grep -q "fonts-liberation" "$copyright" || fail "the copyright file does not name the fonts"
cmp -s "$copyright" "$P/share/doc/resmora-render/copyright" || fail "the two copyright files differ"
cmp -s "$P/share/doc/resmora/changelog.gz" "$P/share/doc/resmora-render/changelog.gz" || fail "the two changelogs differ"
# The changelog and manual page are compressed as Debian wants: no name or time in the header.
for gz in share/doc/resmora/changelog.gz share/man/man1/resmora.1.gz; do
  gzip -t "$P/$gz" || fail "$gz is no gzip file"
  [ "$(od -An -tu4 -j4 -N4 "$P/$gz" | tr -d ' ')" = 0 ] || fail "$gz keeps a time stamp"
  (( $(od -An -tu1 -j3 -N1 "$P/$gz") & 8 )) && fail "$gz keeps its file name"
done
if command -v dpkg-parsechangelog >/dev/null; then
  log="$WORK/changelog"
  gzip -dc "$P/share/doc/resmora/changelog.gz" > "$log"
  [ "$(dpkg-parsechangelog -l "$log" -S Version)" = "$VERSION" ] || fail "the changelog is not at version $VERSION"
fi
# The manual page holds every option of --help, and man reads it without a complaint.
page="$(gzip -dc "$P/share/man/man1/resmora.1.gz" | sed 's/\\-/-/g')"
while read -r option; do
  grep -qF -- "\\fB$option\\fR" <<<"$page" || fail "the manual page lacks $option"
done < <("$P/bin/resmora" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+')
# Its FILES section holds every file of --help's "Files:" (a path at the options' indent), each
# path in italics.
files="$(sed -n '/^\.SH FILES$/,/^\.SH /p' <<<"$page")"
count=0
while read -r path; do
  count=$((count + 1))
  grep -qF -- "\\fI${path%%, *}\\fR" <<<"$files" || fail "the manual page's FILES lacks $path"
done < <("$P/bin/resmora" --help | sed -n '/^Files:$/,$p' | sed -n 's/^  \([^ ]\)/\1/p' | sed 's/  .*//')
[ "$count" -ge 5 ] || fail "--help lists $count files"
# One summary: the manual page's NAME line, the desktop entry's Comment and the AppStream summary.
comment="$(sed -n 's/^Comment=//p' "$P/share/applications/$APP.desktop")"
summary="$(sed -n 's|.*<summary>\(.*\)</summary>.*|\1|p' "$P/share/metainfo/$APP.metainfo.xml")"
[ "$comment" = "$summary" ] || fail "the desktop entry says '$comment', the AppStream file '$summary'"
name="$(sed -n '/^\.SH NAME$/{n;p}' <<<"$page")"
[ "$name" = "resmora - ${comment,}" ] || fail "the manual page's NAME is '$name', the desktop entry's Comment '$comment'"
if command -v man >/dev/null; then
  warnings="$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$P/share/man/man1/resmora.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man: $warnings"
else
  echo "man is not installed: the manual page is not rendered"
fi
# ---- package documents (end) ----

# The desktop entry starts the program in the per-user folder and hands it the file; it offers
# the file type that the MIME file defines, and shows the installed icon.
entry="$P/share/applications/$APP.desktop"
key() { sed -n "s/^$1=//p" "$entry"; }
mime="$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$P/share/mime/packages/$APP.xml")"
[ -n "$mime" ] || fail "the MIME file defines no type"
[[ "$(key Exec)" == "resmora --desktop-start %f" ]] || fail "Exec is '$(key Exec)'"
[ "$(key Icon)" = "$APP" ] || fail "Icon is '$(key Icon)'"
[ "$(key Terminal)" = "false" ] || fail "Terminal is '$(key Terminal)'"
[[ "$(key Categories)" == *"Office;"* ]] || fail "Categories is '$(key Categories)'"
[[ "$(key MimeType)" == *"$mime;"* ]] || fail "MimeType '$(key MimeType)' lacks $mime"
for k in Name GenericName Comment; do [ -n "$(key $k)" ] || fail "$k is missing"; done
grep -q "<launchable type=\"desktop-id\">$APP.desktop</launchable>" "$P/share/metainfo/$APP.metainfo.xml" \
  || fail "the AppStream file does not launch the desktop entry"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
else
  echo "desktop-file-validate is not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
  # Fails on errors and warnings; notes for information only are shown.
  appstreamcli validate --no-net "$P/share/metainfo/$APP.metainfo.xml" || fail "appstreamcli validate"
else
  echo "appstreamcli is not installed: skipped"
fi

# The file type: both globs, and the header line for a CV file whose name says nothing.
if command -v update-mime-database >/dev/null; then
  # It only notes that the prefix is not searched; anything else it says is a fault of the file.
  update-mime-database "$P/share/mime" 2>"$WORK/mime.err" || { cat "$WORK/mime.err"; fail "update-mime-database"; }
  if grep -qiE "error|warning|invalid|unknown" "$WORK/mime.err"; then cat "$WORK/mime.err"; fail "update-mime-database"; fi
  for glob in '*.RSQ' '*.rsq'; do
    grep -qF "$mime:$glob" "$P/share/mime/globs2" || fail "the glob $glob is not registered"
  done
  if command -v gio >/dev/null; then
    # A name with no known extension leaves the type to the header line; a known extension wins,
    # as the shared MIME database's rules say.
    cp "$SRC/tests/fixtures/cvfile/example.rsq" "$WORK/CV for Ann"
    cp "$SRC/tests/fixtures/cvfile/empty.rsq" "$WORK/renamed.cv"
    printf 'plain text\n' > "$WORK/other.RSQ"
    for f in "CV for Ann" renamed.cv other.RSQ; do
      type="$(XDG_DATA_HOME="$P/share" XDG_DATA_DIRS="$P/share:/usr/share" \
              gio info -a standard::content-type "$WORK/$f" | sed -n 's/^ *standard::content-type: //p')"
      [ "$type" = "$mime" ] || fail "$f is seen as '$type', not $mime"
    done
  else
    echo "gio is not installed: the file type of renamed files is not checked"
  fi
else
  echo "update-mime-database is not installed: the file type is not checked"
fi
# ---- Debian package (begin) ----
# The two packages as the README makes them (a Release build), and what lintian says of them: no
# error and no warning, and every note overridden with its reason. A Release build with no flags
# of its own (test.sh's) is packaged as it is: the tests and benchmarks beside it are no part of
# either package. Another build gets a Release build of the program alone beside it, so a second
# run only rebuilds what changed.
if [ "${RESMORA_SKIP_PACKAGE_CHECK:-0}" = 1 ]; then
  # The sanitizer pass checks its installed tree; the package, a Release build of its own, is the
  # same in both passes and is checked once, in the plain one.
  echo "RESMORA_SKIP_PACKAGE_CHECK=1: the Debian package is not checked in this pass"
elif command -v lintian >/dev/null && command -v dpkg-shlibdeps >/dev/null && command -v cpack >/dev/null; then
  cache="$BUILD/CMakeCache.txt"
  if grep -qx "CMAKE_BUILD_TYPE:[A-Z]*=Release" "$cache" && grep -qx "CMAKE_CXX_FLAGS:[A-Z]*=" "$cache" \
     && grep -qx "RESMORA_BUILD_WEBENGINE:[A-Z]*=ON" "$cache"; then
    REL="$BUILD"
  else
    REL="$BUILD/package-release"
    launcher="$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$BUILD/CMakeCache.txt")"
    cmake -S "$SRC" -B "$REL" -DCMAKE_BUILD_TYPE=Release -DRESMORA_BUILD_TESTS=OFF -DRESMORA_BUILD_BENCH=OFF \
          ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >/dev/null
  fi
  echo "the Debian packages are made from $REL"
  cmake --build "$REL" -j"$(nproc)" --target resmora >/dev/null
  rm -f "$REL"/resmora_*.deb "$REL"/resmora-render_*.deb
  (cd "$REL" && cpack -G DEB >/dev/null) || fail "cpack"
  deb="$(ls "$REL"/resmora_"$VERSION"_*.deb)"
  render="$(ls "$REL"/resmora-render_"$VERSION"_*.deb)"
  dpkg-deb -x "$deb" "$WORK/deb"
  dpkg-deb -x "$render" "$WORK/deb-render"
  if command -v readelf >/dev/null; then
    for binary in "$WORK/deb/usr/bin/resmora" "$WORK/deb-render/usr/lib/resmora/plugins/libresmora_render.so"; do
      readelf -S "$binary" | grep -q '\.comment' && fail "the packaged $(basename "$binary") has a .comment section"
      readelf -d "$binary" | grep -q BIND_NOW || fail "the packaged $(basename "$binary") is not linked with -z now"
    done
  fi
  # What each holds: the program everything but the plugin, the plugin package the plugin and its documents.
  [ -e "$WORK/deb/usr/lib" ] && fail "the package resmora holds $(cd "$WORK/deb" && find usr/lib -type f)"
  for f in usr/bin/resmora usr/share/resmora/looks/modern.htm usr/share/man/man1/resmora.1.gz "usr/share/applications/$APP.desktop"; do
    [ -f "$WORK/deb/$f" ] || fail "the package resmora lacks $f"
  done
  [ "$(cd "$WORK/deb-render" && find . -type f | sort | tr '\n' ' ')" = "./usr/lib/resmora/plugins/libresmora_render.so \
./usr/share/doc/resmora-render/changelog.gz ./usr/share/doc/resmora-render/copyright " ] \
    || fail "the package resmora-render holds: $(cd "$WORK/deb-render" && find . -type f)"
  fields="$(dpkg-deb -f "$deb" Section Homepage Maintainer Depends Recommends)"
  grep -qx "Section: text" <<<"$fields" || fail "the package's section: $fields"
  grep -q "xdg-utils" <<<"$fields" && grep -q "www-browser | x-www-browser" <<<"$fields" \
    || fail "the package does not recommend xdg-utils and a browser"
  grep -qE "^Recommends:(.*[ ,])?resmora-render(,|$)" <<<"$fields" || fail "resmora does not recommend resmora-render: $fields"
  grep -i "webengine" <<<"$(dpkg-deb -f "$deb" Depends Pre-Depends)" && fail "resmora depends on the web engine"
  grep -i "libqt6pdf" <<<"$(dpkg-deb -f "$deb" Depends Pre-Depends)" && fail "resmora depends on Qt Pdf"
  grep -q "example" <<<"$fields" && fail "the package keeps a placeholder: $fields"
  # The long description names what the program does now.
  for word in preview PDF looks spelling "JSON Resume"; do
    grep -qi -- "$word" <<<"$(dpkg-deb -f "$deb" Description)" || fail "the package's description does not name $word"
  done
  rfields="$(dpkg-deb -f "$render" Section Depends Recommends)"
  grep -qx "Section: text" <<<"$rfields" || fail "resmora-render's section: $rfields"
  grep -qE "^Depends: (.*, )?resmora \(= $VERSION\)(,|$)" <<<"$rfields" || fail "resmora-render's Depends: $rfields"
  grep -qi "libqt6webengine" <<<"$rfields" || fail "resmora-render does not depend on the web engine: $rfields"
  grep -qi "libqt6pdf6" <<<"$rfields" || fail "resmora-render does not depend on Qt Pdf, which shows the preview: $rfields"
  # lintian prints nothing for a clean package; any tag it prints (error, warning, note) fails.
  tags="$(lintian --pedantic --display-info --display-experimental "$deb" "$render" 2>&1 | grep -v 'running with root privileges' || true)"
  [ -z "$tags" ] || fail "lintian: $tags"
else
  echo "lintian, dpkg-shlibdeps (dpkg-dev) or cpack is not installed: the Debian package is not checked"
fi
# ---- Debian package (end) ----
echo "installed tree is complete"
