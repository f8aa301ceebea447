#!/usr/bin/env bash
# The installed tree as a desktop meets it: `cmake --install` into a temporary prefix, then the desktop's own tools
# on what it put there. The entries must pass desktop-file-validate; with the prefix on XDG_DATA_DIRS a package file
# must be application/x-kytp (a zip by its bytes, so the glob has to win over the zip magic) and open with the
# importer's entry, while other zips stay zips; the programs must find the installed library from wherever the
# prefix is moved to.
#
#     install-test.sh <cmake> <build folder>
set -euo pipefail
cmake=$1
build=$2

for tool in desktop-file-validate update-mime-database update-desktop-database xdg-mime mimetype python3 ldd; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run scripts/install-deps" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Installed, then moved: an RPATH that named the install folder itself would no longer find the library.
env -u DESTDIR "$cmake" --install "$build" --prefix "$work/installed" >"$work/install.log" ||
    { cat "$work/install.log" >&2; exit 1; }
mv "$work/installed" "$work/prefix"
prefix=$work/prefix
share=$prefix/share

for file in bin/kyt bin/kytpackageimport lib/libkytdb.so applications/kyt.desktop applications/kytpackageimport.desktop \
    icons/hicolor/scalable/apps/kyt.svg icons/hicolor/48x48/apps/kyt.png icons/hicolor/256x256/apps/kyt.png \
    mime/packages/kyt.xml; do
    case $file in bin/* | lib/*) path=$prefix/$file ;; *) path=$share/$file ;; esac
    [ -f "$path" ] || fail "cmake --install did not put $file under the prefix"
done

for entry in kyt kytpackageimport; do
    desktop-file-validate "$share/applications/$entry.desktop" || fail "$entry.desktop does not validate"
done

for program in kyt kytpackageimport; do
    found=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/$program" | awk '/libkytdb/ {print $3}')
    [ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$prefix/lib/libkytdb.so")" ] ||
        fail "installed $program finds the data library at '$found', not in the moved prefix's lib/"
done

XDG_DATA_DIRS=$share update-mime-database "$share/mime"
update-desktop-database "$share/applications"

# A package is a zip; one name with a blank, as crew members' names have.
python3 - "$work" <<'PY'
import sys, zipfile
for name in ("Alice Walker.kytp", "other.zip"):
    with zipfile.ZipFile(f"{sys.argv[1]}/{name}", "w") as z:
        z.writestr("Aircraft.dat", b"\0" * 64)
PY

# xdg-mime away from any desktop session falls back to File::MimeInfo's `mimetype`, which reads the shared-mime-info
# databases of XDG_DATA_HOME and XDG_DATA_DIRS.
xdg() {
    local dirs=$1
    shift
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/share" XDG_DATA_DIRS="$dirs" xdg-mime "$@"
}
mkdir -p "$work/home/share"
expect() {
    local what=$1 expected=$2 got
    shift 2
    got=$(xdg "$@" 2>&1 || true)
    [ "$got" = "$expected" ] || fail "$what: expected '$expected', got '$got'"
}
# Without the installed type the package is a plain zip: the check below is not met by accident.
expect "a package without Kyt installed" application/zip /usr/share query filetype "$work/Alice Walker.kytp"
expect "a package with Kyt installed" application/x-kytp "$share:/usr/share" query filetype "$work/Alice Walker.kytp"
expect "another zip with Kyt installed" application/zip "$share:/usr/share" query filetype "$work/other.zip"
expect "the program that opens a package" kytpackageimport.desktop "$share:/usr/share" query default application/x-kytp

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the installed tree failed" >&2
    exit 1
fi
echo "installed tree: entries valid, package type and its program found, library found after a move"
