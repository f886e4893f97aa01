#!/bin/sh
# Packs the build with cpack into a scratch folder and checks the Debian package as apt sees it.
# Usage: check_package.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
deb=$out/pekorina_${version}_amd64.deb
[ -f "$deb" ] || { echo "no $deb"; ls "$out"; exit 1; }
fail=0
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pekorina ] || { echo "Package: $(field Package)"; fail=1; }
[ "$(field Version)" = "$version" ] || { echo "Version: $(field Version)"; fail=1; }
[ -n "$(field Maintainer)" ] || { echo "no Maintainer"; fail=1; }
depends=$(field Depends)
# The SoundFont, the faces and Qt's translations are no library the binaries link; the Qt and
# FluidSynth libraries come from shlibdeps.
for want in "timgm6mb-soundfont | sf2-soundfont-gm" fonts-ipafont-gothic fonts-ipafont-mincho \
    qt6-translations-l10n libqt6widgets6 libqt6multimedia6 libqt6charts6 libfluidsynth3; do
    case ", $depends," in
    *", $want"[,\ ]*) ;;
    *) echo "Depends lacks $want: $depends"; fail=1 ;;
    esac
done
# Only what the install rules put under /usr.
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' || true)
[ -z "$outside" ] || { echo "files outside /usr: $outside"; fail=1; }
for f in ./usr/bin/pekorina ./usr/bin/pekorina-sim ./usr/share/pekorina/open.mid \
    ./usr/share/applications/org.example.pekorina.desktop; do
    dpkg-deb -c "$deb" | awk '{print $6}' | grep -qx "$f" || { echo "missing $f"; fail=1; }
done
[ "$fail" = 0 ] && echo "package OK: $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
exit "$fail"
