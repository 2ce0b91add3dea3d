#!/usr/bin/env bash
# Regenerates the launcher art: panel background, button bitmaps, icon.
# Only needed when the art changes; the build uses the committed files.
#
#   tools/make_art.sh            everything
#   tools/make_art.sh icon       just resources/icon/launcher.ico
#
# Needs ImageMagick 6/7, python3 and the DejaVu + Noto CJK fonts.
# Output is deterministic: all randomness comes from seeded python below.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BMPDIR=$ROOT/resources/bitmaps
ICODIR=$ROOT/resources/icon
WHAT=${1:-all}

# Prefer the real ImageMagick binaries over any wrapper earlier in PATH.
if [ -n "${IM:-}" ]; then :
elif [ -x /usr/bin/magick ]; then IM=/usr/bin/magick
elif [ -x /usr/bin/convert ]; then IM=/usr/bin/convert
elif command -v magick >/dev/null; then IM=magick
else IM=convert
fi

FONT_LATIN=DejaVu-Sans-Bold
FONT_CJK=Noto-Sans-CJK-SC-Bold
FONTS=$("$IM" -list font)
for f in "$FONT_LATIN" "$FONT_CJK"; do
    grep -q "Font: $f\$" <<<"$FONTS" || { echo "make_art: font $f not found" >&2; exit 1; }
done

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Palette
ACCENT='#5fd0ff'
INK='#f2f6ff'

# PNG intermediates must not carry timestamps, or the .ico changes every run.
PNGOPT=(-strip -depth 8 -define png:exclude-chunks=date,time)

# ---------------------------------------------------------------- icon ----

icon_big() { # size out
    local s=512
    "$IM" -size ${s}x${s} radial-gradient:'#2c4688'-'#060914' \
        \( -size ${s}x${s} xc:black -fill white -draw "roundrectangle 8,8 503,503 96,96" \) \
        -alpha off -compose CopyOpacity -composite \
        -fill none -stroke "$ACCENT" -strokewidth 14 -draw "roundrectangle 22,22 489,489 82,82" -stroke none \
        \( -size ${s}x${s} xc:none -font "$FONT_LATIN" -pointsize 270 -fill "$ACCENT" \
           -gravity center -annotate +0+6 'Q4' -blur 0x18 \) -compose over -composite \
        -font "$FONT_LATIN" -pointsize 270 -fill "$INK" -stroke '#0a1430' -strokewidth 4 \
        -gravity center -annotate +0+6 'Q4' \
        -filter Lanczos -resize "$1x$1" "${PNGOPT[@]}" "$2"
}

# 16 px gets its own drawing: the glow and outline turn to mud when scaled down.
icon_small() { # out
    local s=64
    "$IM" -size ${s}x${s} xc:none -fill '#0d1630' -stroke "$ACCENT" -strokewidth 4 \
        -draw "roundrectangle 2,2 61,61 12,12" -stroke none \
        -font "$FONT_LATIN" -pointsize 38 -fill "$INK" -gravity center -kerning -3 -annotate +0+1 'Q4' \
        -filter Box -resize 16x16 "${PNGOPT[@]}" "$1"
}

make_icon() {
    mkdir -p "$ICODIR"
    icon_big 256 "$TMP/i256.png"
    icon_big 48 "$TMP/i48.png"
    icon_big 32 "$TMP/i32.png"
    icon_small "$TMP/i16.png"
    "$IM" "$TMP/i256.png" "$TMP/i48.png" "$TMP/i32.png" "$TMP/i16.png" \
        "${PNGOPT[@]}" "$ICODIR/launcher.ico"
}

make_icon
[ "$WHAT" = icon ] && exit 0
