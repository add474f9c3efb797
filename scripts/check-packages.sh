#!/usr/bin/env bash
# Builds the Debian package and the archive from a build (cpack), unpacks the package into a throw-away
# root and checks what it holds works from there: `vandrel --version` runs and says the package's
# version, the libraries carry their versioned names, pkg-config builds a program that loads the
# component set from beside the library, the man page shows with `man -l`, bash completion completes,
# and the archive holds the same files. It removes what it made.
#   scripts/check-packages.sh BUILD_DIR [CXX_FLAGS]
# CXX_FLAGS: the flags the build was compiled with that a program must share (the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
source="$(pwd)"
build="$(cd "$1" && pwd)"
flags="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

status=0
fail() { echo "ERROR: $*" >&2; status=1; }

(cd "$build" && cpack -G "DEB;TGZ" -B "$work/packages" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb="$(ls "$work"/packages/*.deb)"
tgz="$(ls "$work"/packages/*.tar.gz)"
version="$(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "$(basename "$deb"): version $version; depends on $depends"
[[ "$depends" == *libqt6core6* ]] || fail "the package does not depend on Qt's core library: $depends"

root="$work/root"
dpkg-deb -x "$deb" "$root"
said="$("$root/usr/bin/vandrel" --version)"
[ "$said" = "vandrel $version" ] || fail "vandrel --version says '$said', the package is $version"

soname="$(readelf -d "$root/usr/lib/libvandrel_host.so.${version%%.*}" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
[ "$soname" = "libvandrel_host.so.${version%%.*}" ] || fail "libvandrel_host's SONAME is '$soname'"

# A program built with pkg-config alone, run from elsewhere: it finds the component set beside the
# library it links.
export PKG_CONFIG_PATH="$root/usr/lib/pkgconfig"
[ "$(pkg-config --modversion vandrel)" = "$version" ] || fail "pkg-config says version $(pkg-config --modversion vandrel)"
# shellcheck disable=SC2046
g++ -std=c++20 -fPIC $flags "$source/tests/installer/package-check/LoadPackages.cpp" -o "$work/load-packages" \
    $(pkg-config --cflags --libs vandrel) -Wl,-rpath,"$root/usr/lib"
loaded="$("$work/load-packages")" || fail "the program built with pkg-config loaded no package"
[ "$loaded" = "$root/usr/lib/vandrel/packages/libVandrelRT.so" ] || fail "the program loaded '$loaded'"

page="$(MANWIDTH=100 man -P cat -l "$root/usr/share/man/man1/vandrel.1.gz" 2>&1)"
for text in "vandrel - prints, previews and designs Vandrel report modules" "COMMANDS" "--pages RANGES" \
            "vandrel demo-db PATH" "EXIT STATUS"; do
    [[ "$page" == *"$text"* ]] || fail "the man page does not show: $text"
done

complete_words() { # WORDS... : what bash completes for the last word
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vandrel; echo "${COMPREPLY[*]}"' \
        _ "$root/usr/share/bash-completion/completions/vandrel" "$@"
}
[ "$(complete_words "$root/usr/bin/vandrel" pr)" = "print preview" ] \
    || fail "completing 'vandrel pr' gives '$(complete_words "$root/usr/bin/vandrel" pr)'"
[ "$(complete_words "$root/usr/bin/vandrel" print --pa)" = "--pages --package --param" ] \
    || fail "completing 'vandrel print --pa' gives '$(complete_words "$root/usr/bin/vandrel" print --pa)'"

# The archive holds what the package installs under /usr, as a tree to unpack into any prefix.
diff <(dpkg-deb -c "$deb" | awk '{print $6}' | sed -e 's|^\./usr/\{0,1\}||' -e 's|/$||' | grep -v '^\.\{0,1\}$' | sort -u) \
     <(tar -tzf "$tgz" | sed 's|/$||' | sort -u) >"$work/diff" \
    || { fail "the archive and the package hold different files:"; head -20 "$work/diff" >&2; }

[ "$status" = 0 ] && echo "The package and the archive of $version install, run and document the program"
exit "$status"
