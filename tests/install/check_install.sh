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

for f in bin/resmora share/resmora/RSQTemplate.htm "share/applications/$APP.desktop" \
         "share/icons/hicolor/scalable/apps/$APP.svg" "share/metainfo/$APP.metainfo.xml" \
         "share/mime/packages/$APP.xml"; do
  [ -f "$P/$f" ] || fail "$f is not installed"
done
[ -x "$P/bin/resmora" ] || fail "bin/resmora cannot be run"
cmp -s "$SRC/data/RSQTemplate.htm" "$P/share/resmora/RSQTemplate.htm" || fail "the template differs from data/"
diff -r "$SRC/data/Help" "$P/share/resmora/Help" >/dev/null || fail "the help pages differ from data/Help"

# The installed program answers without a display, from wherever the prefix was moved.
mv "$P" "$WORK/moved"
P="$WORK/moved"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$P/bin/resmora" --version)"
[ "$out" = "Resmora $VERSION" ] || fail "--version printed '$out'"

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
echo "installed tree is complete"
