#!/usr/bin/env bash
# Regenerates the launcher art: panel background, button bitmaps, icon.
# Only needed when the art changes; the build uses the committed files.
#
#   tools/make_art.sh            everything: the icon, and the panel's pictures at 1x
#                                (bitmaps) and at 2x (PNG, resources/bitmaps/2x/)
#   tools/make_art.sh icon       just resources/icon/launcher.ico
#
# Needs ImageMagick 6/7, python3 and the DejaVu + Noto CJK fonts, which it installs
# through tools/setup.sh --art when they are missing.
# Output is deterministic: all randomness comes from seeded python below.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$ROOT/tools/setup.sh" --art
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
# shellcheck disable=SC2054  # the comma belongs to the ImageMagick define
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
        "${PNGOPT[@]}" "$TMP/launcher.ico"
    # The 256 px frame goes in as PNG, as ImageMagick's icon writer stored it until
    # Debian's security update took a newer writer that keeps it as a bitmap: the same
    # pixels in five times the bytes.
    "$IM" "$TMP/i256.png" -define png:include-chunk=none,gama PNG32:"$TMP/i256.ico.png"
    python3 - "$TMP/launcher.ico" "$TMP/i256.ico.png" "$ICODIR/launcher.ico" <<'PY'
import struct, sys
ico, png = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
entries = [list(struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)) for i in range(count)]
frames = [ico[e[7]:e[7] + e[6]] for e in entries]
if entries[0][0] == 0 and not frames[0].startswith(b"\x89PNG"):
    frames[0] = png
out, offset = bytearray(ico[:6]), 6 + 16 * count
for entry, frame in zip(entries, frames):
    entry[6], entry[7] = len(frame), offset
    out += struct.pack("<BBBBHHII", *entry)
    offset += len(frame)
open(sys.argv[3], "wb").write(bytes(out) + b"".join(frames))
PY
}

# ---------------------------------------------------------- background ----

# The art is drawn at scale S: 1 for the 96 DPI set, 2 for the one a high-DPI screen
# scales down from. Every size, place, point size, stroke and blur is a 1x figure times S.
S=1
k() { awk -v v="$1" -v s="$S" 'BEGIN { print v * s }'; }   # a figure times S
set_scale() {
    S=$1
    W=$((835 * S)) H=$((400 * S))
}
set_scale 1

# Seeded noise, stars and ridge lines. Done in python so the result does not
# depend on ImageMagick's thread count or its random generator. The draws are the
# same at every scale: the 2x set has the 1x stars and ridges at twice the size, and
# grain of its own.
gen_noise() {
    cat >"$TMP/gen.py" <<'PY'
import random, sys
out, s = sys.argv[1], int(sys.argv[2])
W, H = 835, 400

def pgm(name, w, h, data):
    with open(f"{out}/{name}", "wb") as f:
        f.write(b"P5 %d %d 255\n" % (w, h) + bytes(data))

# Sky column: top to horizon, then the ground under the hills.
stops = [(0, (3, 5, 12)), (120, (8, 13, 32)), (215, (22, 32, 64)),
         (265, (52, 62, 100)), (300, (30, 38, 66)), (399, (8, 10, 20))]
col = bytearray()
for row in range(H * s):
    y = min(max((row + 0.5) / s - 0.5, 0), H - 1)  # the row's centre, in 1x rows
    for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
        if y0 <= y <= y1:
            t = (y - y0) / (y1 - y0)
            t = t * t * (3 - 2 * t)
            col += bytes(round(a + (b - a) * t) for a, b in zip(c0, c1))
            break
with open(f"{out}/sky.ppm", "wb") as f:
    f.write(b"P6 1 %d 255\n" % (H * s) + bytes(col))

rng = random.Random(4041)

# Stars, thinning out towards the horizon.
stars = bytearray(W * H * s * s)
def put(x, y, v):
    if 0 <= x < W and 0 <= y < H:
        for dy in range(s):
            for dx in range(s):
                i = (y * s + dy) * W * s + x * s + dx
                stars[i] = max(stars[i], v)
for _ in range(420):
    x = rng.randrange(W)
    y = int(250 * rng.random() ** 1.5)
    v = int(70 + 185 * rng.random() ** 2.2 * (1 - y / 300))
    put(x, y, v)
    if rng.random() < 0.07:
        v = min(255, v + 60)
        put(x, y, v)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            put(x + dx, y + dy, v // 2)
pgm("stars.pgm", W * s, H * s, stars)

# Film grain around mid grey.
grain = rng.randbytes(W * H)
if s > 1:
    grain = random.Random(4041 + s).randbytes(W * H * s * s)
pgm("grain.pgm", W * s, H * s, (122 + (b % 13) for b in grain))

# Value-noise octaves for the mist; upscaled smoothly by ImageMagick.
for i, (w, h) in enumerate(((10, 5), (22, 11), (46, 22), (94, 45))):
    pgm(f"cloud{i}.pgm", w, h, rng.randbytes(w * h))

# Hill ridges by midpoint displacement.
def ridge(name, base, amp, rough):
    n = 128
    ys = [0.0] * (n + 1)
    ys[0], ys[n] = rng.uniform(-1, 1), rng.uniform(-1, 1)
    step, scale = n, 1.0
    while step > 1:
        half = step // 2
        for i in range(half, n, step):
            ys[i] = (ys[i - half] + ys[i + half]) / 2 + rng.uniform(-1, 1) * scale
        step, scale = half, scale * rough
    lo, hi = min(ys), max(ys)
    pts = [(-8 + i * (W + 16) / n, base - amp * (2 * (v - lo) / (hi - lo) - 1))
           for i, v in enumerate(ys)]
    pts += [(W + 8, H + 8), (-8, H + 8)]
    with open(f"{out}/{name}", "w") as f:
        f.write(" ".join(f"{x * s:.1f},{y * s:.1f}" for x, y in pts))
ridge("ridge0.txt", 248, 38, 0.55)
ridge("ridge1.txt", 292, 30, 0.52)
ridge("ridge2.txt", 342, 22, 0.50)
PY
    python3 "$TMP/gen.py" "$TMP" "$S"
}

make_background() {
    local t=$TMP
    gen_noise

    # Soft horizontal band masks for mist and for keeping stars off the horizon.
    band() { # centre halfwidth out
        "$IM" -size ${W}x${H} xc:black -fill white \
            -draw "rectangle 0,$((($1 - $2) * S)) $W,$((($1 + $2) * S))" \
            -blur 0x$((($2 / 2 + 1) * S)) "$3"
    }
    band 250 34 "$t/band0.miff"
    band 300 30 "$t/band1.miff"
    band 120 60 "$t/band2.miff"
    "$IM" -size ${W}x${H} xc:white -fill black -draw "rectangle 0,$((230 * S)) $W,$H" \
        -blur 0x$((40 * S)) "$t/skymask.miff"

    # Cloud texture: four octaves of smoothly upscaled value noise.
    "$IM" \( "$t/cloud0.pgm" -filter Cubic -resize ${W}x${H}! \) \
          \( "$t/cloud1.pgm" -filter Cubic -resize ${W}x${H}! \) \
          \( "$t/cloud2.pgm" -filter Cubic -resize ${W}x${H}! \) \
          \( "$t/cloud3.pgm" -filter Cubic -resize ${W}x${H}! \) \
          -poly "0.45,1 0.28,1 0.17,1 0.10,1" -auto-level "$t/cloud.miff"

    mistlayer() { # roll band colour opacity out
        "$IM" "$t/cloud.miff" -roll "$1" -level 20%,100% "$2" -compose Multiply -composite \
            -evaluate Multiply "$4" \
            \( -size ${W}x${H} xc:"$3" \) +swap -alpha off -compose CopyOpacity -composite "$5"
    }
    mistlayer +0+0 "$t/band0.miff" '#9fb4e6' 0.60 "$t/mist0.miff"
    mistlayer +$((300 * S))+$((17 * S)) "$t/band1.miff" '#7489c0' 0.55 "$t/mist1.miff"
    mistlayer +$((511 * S))+$((40 * S)) "$t/band2.miff" '#4a5a90' 0.22 "$t/mist2.miff"

    # Moon: shaded disc, a few faint maria, wide halo.
    local m=$((36 * S))
    "$IM" -size ${m}x${m} radial-gradient:'#ffffff'-'#aab6d6' -roll -$((5 * S))-$((5 * S)) \
        -fill '#c3cce4' \
        -draw "circle $(k 22),$(k 14) $(k 26),$(k 14) circle $(k 12),$(k 22) $(k 15),$(k 22) circle $(k 23),$(k 25) $(k 25),$(k 25)" \
        -blur 0x$(k 1.2) \
        \( -size ${m}x${m} xc:black -fill white -draw "circle $(k 17.5),$(k 17.5) $(k 17.5),$(k 0.5)" \) \
        -alpha off -compose CopyOpacity -composite "$t/moon.miff"

    # Title: "QUORVEX" over a big "4" between two rules. Drawn on a padded
    # block so the glow is not cut off at its edges.
    local P=$((40 * S)) tw=$((570 * S)) th=$((270 * S))
    local tx=$((30 * S - P)) ty=$((76 * S - P))
    "$IM" -size ${tw}x${th} xc:black -font "$FONT_LATIN" -pointsize $((76 * S)) -kerning $((7 * S)) \
        -fill white -gravity North -annotate +0+$((P + 4 * S)) 'QUORVEX' "$t/t_word.miff"
    "$IM" -size ${tw}x${th} xc:black -font "$FONT_LATIN" -pointsize $((112 * S)) \
        -fill white -gravity North -annotate +0+$((P + 82 * S)) '4' "$t/t_four.miff"
    local ry=$((P + 139 * S)) rh=$((2 * S - 1))
    "$IM" -size ${tw}x${th} xc:black -fill white \
        -draw "rectangle $((P + 70 * S)),$ry $((P + 200 * S)),$((ry + rh)) rectangle $((P + 290 * S)),$ry $((P + 420 * S)),$((ry + rh))" \
        -draw "translate $((P + 212 * S)),$(k $((ry / S)).5) polygon -$((6 * S)),0 0,-$((6 * S)) $((6 * S)),0 0,$((6 * S))" \
        -draw "translate $((P + 278 * S)),$(k $((ry / S)).5) polygon -$((6 * S)),0 0,-$((6 * S)) $((6 * S)),0 0,$((6 * S))" \
        \( -size ${tw}x${th} xc:black -sparse-color Barycentric "$((P + 60 * S)),0 black $((P + 200 * S)),0 white" \
           \( +clone -flop \) -compose Darken -composite \) -compose Multiply -composite \
        "$t/t_rule.miff"

    # Brushed-metal fill for the word, icy fill for the 4.
    "$IM" -size 1x$((P + 8 * S)) xc:white -size 1x$((32 * S)) gradient:white-'#d6e4fa' \
        -size 1x$((34 * S)) gradient:'#d6e4fa'-'#7d96c4' -size 1x$((th - P - 74 * S)) xc:'#7d96c4' -append \
        -scale ${tw}x${th}! "$t/t_word.miff" -alpha off -compose CopyOpacity -composite "$t/t_wordfill.miff"
    "$IM" -size ${tw}x${th} xc: \
        -sparse-color Barycentric "0,$((P + 92 * S)) #e6f8ff 0,$((P + 172 * S)) #3aa4e8" \
        "$t/t_four.miff" -alpha off -compose CopyOpacity -composite "$t/t_fourfill.miff"
    "$IM" -size ${tw}x${th} xc:"$ACCENT" "$t/t_rule.miff" -alpha off -compose CopyOpacity -composite \
        "$t/t_rulefill.miff"
    "$IM" "$t/t_word.miff" "$t/t_four.miff" -compose Lighten -composite "$t/t_all.miff"
    # Light bevel from the top left so the letters read as cast metal.
    "$IM" "$t/t_all.miff" -blur 0x$(k 2.2) -shade 135x40 -auto-level -level 15%,100% "$t/t_bevel.miff"
    for f in t_wordfill t_fourfill; do
        "$IM" "$t/$f.miff" \( +clone -alpha extract \) \
            \( "$t/$f.miff" -alpha off "$t/t_bevel.miff" -compose Overlay -composite \) \
            +swap -delete 0 -alpha off -compose CopyOpacity -composite "$t/$f.miff"
    done
    "$IM" -size ${tw}x${th} xc:'#03060f' \
        \( "$t/t_all.miff" -morphology Dilate Disk:$(k 2.5) -blur 0x$(k 0.7) \) \
        -alpha off -compose CopyOpacity -composite "$t/t_outline.miff"
    # Premultiplied onto black so Screen leaves everything else alone.
    "$IM" -size ${tw}x${th} xc:"$ACCENT" \
        \( "$t/t_all.miff" "$t/t_rule.miff" -compose Lighten -composite \
           -morphology Dilate Disk:$((3 * S)) -blur 0x$((14 * S)) -evaluate Multiply 0.75 \) \
        -compose Multiply -composite "$t/t_glow.miff"
    "$IM" -size ${tw}x${th} xc:black \
        \( "$t/t_all.miff" -blur 0x$((6 * S)) -evaluate Multiply 0.8 \) \
        -alpha off -compose CopyOpacity -composite "$t/t_shadow.miff"

    # Right column under the buttons: darker, with a faint accent edge.
    local cx=$((540 * S))
    "$IM" -size ${W}x${H} xc:black \
        -sparse-color Barycentric "$((cx - 14 * S)),0 black $((cx + 2 * S)),0 white" -evaluate Multiply 0.55 \
        "$t/col_mask.miff"
    "$IM" -size 1x${H} xc: -sparse-color Barycentric "0,0 black 0,$((H / 2)) white" \
        \( +clone -flip \) -compose Darken -composite -evaluate Multiply 0.45 "$t/edge.miff"

    # Vignette: 1 in the middle, down to ~0.35 in the corners.
    "$IM" -size $((900 * S))x$((900 * S)) radial-gradient:white-black -resize ${W}x${H}! \
        -evaluate Pow 0.55 +level 35%,100% "$t/vig.miff"

    "$IM" "$t/sky.ppm" -scale ${W}x${H}! \
        \( -size $((700 * S))x$((700 * S)) radial-gradient:'#3a4a80'-black -resize $((900 * S))x$((420 * S))! \
           -gravity North -crop ${W}x${H}+0+0 +repage -roll +0+$((70 * S)) \) \
        -gravity NorthWest -compose Screen -composite \
        \( "$t/stars.pgm" "$t/skymask.miff" -compose Multiply -composite -blur 0x$(k 0.3) \) \
        -compose Screen -composite \
        \( -size $((300 * S))x$((300 * S)) radial-gradient:'#4a5c94'-black -evaluate Pow 1.6 \) \
        -geometry +$((322 * S))-$((88 * S)) -compose Screen -composite \
        "$t/moon.miff" -geometry +$((454 * S))+$((44 * S)) -compose Over -composite \
        -geometry +0+0 "$t/mist2.miff" -compose Over -composite \
        -fill '#1a2444' -draw "polygon $(cat "$t/ridge0.txt")" \
        "$t/mist0.miff" -compose Over -composite \
        -fill '#0e1530' -draw "polygon $(cat "$t/ridge1.txt")" \
        "$t/mist1.miff" -compose Over -composite \
        -fill '#05080f' -draw "polygon $(cat "$t/ridge2.txt")" \
        "$t/grain.pgm" -compose Overlay -composite \
        "$t/vig.miff" -compose Multiply -composite \
        "$t/t_shadow.miff" -geometry +$((tx + 4 * S))+$((ty + 4 * S)) -compose Over -composite \
        "$t/t_glow.miff" -geometry ${tx}+${ty} -compose Screen -composite \
        "$t/t_outline.miff" -geometry ${tx}+${ty} -compose Over -composite \
        "$t/t_wordfill.miff" -geometry ${tx}+${ty} -compose Over -composite \
        "$t/t_fourfill.miff" -geometry ${tx}+${ty} -compose Over -composite \
        "$t/t_rulefill.miff" -geometry ${tx}+${ty} -compose Over -composite \
        -geometry +0+0 \
        \( -size ${W}x${H} xc:'#03050b' "$t/col_mask.miff" -alpha off -compose CopyOpacity -composite \) \
        -compose Over -composite \
        \( -size 1x${H} xc:"$ACCENT" "$t/edge.miff" -alpha off -compose CopyOpacity -composite \) \
        -geometry +${cx}+0 -compose Over -composite \
        -alpha off "$t/panel.miff"
}

# ------------------------------------------------------------- buttons ----

BW=250 BH=44 BX=560     # at 1x
BY=(25 75 125 175)      # play, options, support, exit
BASE_LATIN=16 BASE_CJK=19
MAXW=196                # leaves room for the hover markers

# Vertical offset that centres a capital's ink (not the font's line box)
# in the button, so rows with and without accents sit on the same line.
centre_dy() { # font size ref-glyph
    local bb y h
    bb=$("$IM" -size $((BW * S))x$((BH * S)) xc:black -font "$1" -pointsize "$2" -fill white \
        -gravity center -annotate +0+0 "$3" -format '%@' info:)
    h=${bb#*x}; h=${h%%+*}
    y=${bb##*+}
    echo $(( (BH * S - h) / 2 - y ))
}

# Pick a size at which the label fits, shrinking only the long ones. Chosen at 1x, so
# that the 2x label is the 1x one at twice the size.
fit_size() { # font size kerning text
    local size=$2 w
    while :; do
        w=$("$IM" -font "$1" -pointsize "$size" -kerning "$3" label:"$4" -trim -format '%w' info:)
        [ "$w" -le "$MAXW" ] || [ "$size" -le 11 ] || { size=$((size - 1)); continue; }
        echo "$size"; return
    done
}

make_button() { # id slot(0-3) hover(0/1) script(L/C) text out
    local id=$1 y=$((BY[$2] * S)) hover=$3 text=$5 out=$6 t=$TMP/s$S
    local font=$FONT_LATIN size=$BASE_LATIN kern=2 ref=H
    if [ "$4" = C ]; then
        font=$FONT_CJK size=$BASE_CJK kern=3 ref=中
    fi
    size=$(( $(fit_size "$font" "$size" "$kern" "$text") * S ))
    kern=$((kern * S))
    local dy; dy=$(centre_dy "$font" "$size" "$ref")
    local g; g=$(printf '%+d' "$dy")

    local plate_top plate_bot plate_op border label glow
    if [ "$hover" = 1 ]; then
        plate_top='#33639c' plate_bot='#142a52' plate_op=0.95 border=$ACCENT label='#ffffff' glow=0.85
    else
        plate_top='#1c2742' plate_bot='#0a1020' plate_op=0.88 border='#3a4b72' label='#cdd7ea' glow=0
    fi

    local bw=$((BW * S)) bh=$((BH * S)) r=$((5 * S))
    local x1=$((bw - 1)) y1=$((bh - 1))
    local shape="roundrectangle 0,0 $x1,$y1 $r,$r"
    local inner=()
    [ "$hover" = 1 ] && inner=(
        '(' -size ${bw}x${bh} xc:black -fill none -stroke "$ACCENT" -strokewidth $((3 * S)) -draw "$shape"
            -blur 0x$((4 * S)) -evaluate Multiply 0.8 ')' -compose Screen -composite )
    "$IM" "$t/panel.miff" -crop "${bw}x${bh}+$((BX * S))+${y}" +repage \
        \( -size 1x${bh} gradient:"$plate_top"-"$plate_bot" -scale ${bw}x${bh}! \
           \( -size ${bw}x${bh} xc:black -fill white -draw "$shape" -evaluate Multiply "$plate_op" \) \
           -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        "${inner[@]}" \
        -fill none -stroke "$border" -strokewidth $S \
        -draw "roundrectangle $(k 0.5),$(k 0.5) $(k $((BW - 1)).5),$(k $((BH - 1)).5) $r,$r" \
        -stroke none -fill '#ffffff1c' -draw "rectangle $r,$S $((bw - r - 1)),$((2 * S - 1))" \
        -fill '#00000040' -draw "rectangle $r,$((bh - 2 * S)) $((bw - r - 1)),$((bh - S - 1))" \
        "$t/b_$id.miff"

    if [ "$hover" = 1 ]; then
        # Accent diamonds either side, and a soft glow behind the label.
        local cy=$((BH / 2 * S)) d=$((4 * S))
        "$IM" "$t/b_$id.miff" -fill "$ACCENT" \
            -draw "translate $((16 * S)),$cy polygon -$d,0 0,-$d $d,0 0,$d" \
            -draw "translate $(((BW - 17) * S)),$cy polygon -$d,0 0,-$d $d,0 0,$d" \
            \( -size ${bw}x${bh} xc:black -font "$font" -pointsize "$size" -kerning "$kern" \
               -fill "$ACCENT" -gravity center -annotate "+0$g" "$text" -blur 0x$((5 * S)) -evaluate Multiply "$glow" \) \
            -compose Screen -composite "$t/b_$id.miff"
    fi

    "$IM" "$t/b_$id.miff" -font "$font" -pointsize "$size" -kerning "$kern" -gravity center \
        -fill '#000000a0' -annotate "+0$(printf %+d $((dy + S)))" "$text" \
        -fill "$label" -annotate "+0$g" "$text" \
        -alpha off -type TrueColor BMP3:"$out"
}

# Per language row: script (L latin/cyrillic, C chinese), then
# "id_normal id_hover label" for play, options, support, exit.
BUTTONS="
L 105 114 PLAY|259 119 OPTIONS|261 265 SUPPORT|107 116 EXIT
L 316 320 JUGAR|315 319 OPCIONES|317 321 SOPORTE|314 318 SALIR
L 276 280 JOUER|275 279 OPTIONS|277 281 ASSISTANCE|274 278 QUITTER
L 284 288 SPIELEN|283 287 OPTIONEN|285 289 SUPPORT|282 286 BEENDEN
L 348 352 GIOCA|347 351 OPZIONI|349 353 ASSISTENZA|346 350 ESCI
L 292 296 GRAJ|291 295 OPCJE|293 297 POMOC|290 294 WYJŚCIE
L 300 304 JOGAR|299 303 OPÇÕES|301 305 SUPORTE|298 302 SAIR
L 308 312 ИГРАТЬ|307 311 НАСТРОЙКИ|309 313 ПОДДЕРЖКА|306 310 ВЫХОД
C 356 360 开始游戏|355 359 选项|357 361 技术支持|354 358 退出
"

make_buttons() { # name-of-file-for-id (a function)
    local line script cells slot n h text pids=() ids=() p
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        script=${line%% *}
        IFS='|' read -ra cells <<<"${line#* }"
        for slot in 0 1 2 3; do
            read -r n h text <<<"${cells[$slot]}"
            make_button "$n" "$slot" 0 "$script" "$text" "$("$1" "$n")" & pids+=($!)
            make_button "$h" "$slot" 1 "$script" "$text" "$("$1" "$h")" & pids+=($!)
            ids+=("$n" "$h")
        done
        for p in "${pids[@]}"; do wait "$p"; done
        pids=()
    done <<<"$BUTTONS"
    BUTTON_IDS=("${ids[@]}")
}

make_icon
[ "$WHAT" = icon ] && exit 0

BMPDIR2=$BMPDIR/2x
bmp1x() { echo "$BMPDIR/bmp$1.bmp"; }
bmp2x() { echo "$TMP/s2/bmp$1.bmp"; }
mkdir -p "$BMPDIR" "$BMPDIR2" "$TMP/s1" "$TMP/s2"

for scale in 1 2; do
    set_scale $scale
    make_background
    mv "$TMP/panel.miff" "$TMP/s$S/panel.miff"
    "$IM" "$TMP/s$S/panel.miff" -alpha off -type TrueColor BMP3:"$(bmp${S}x 103)"
    make_buttons bmp${S}x
done

# The 2x set as PNG: a seventh of the bitmaps' bytes (2 MB against 14), which the
# launcher reads only above 96 DPI; the 96 DPI start reads the 1x bitmaps as it did.
rm -rf "$BMPDIR2" && mkdir -p "$BMPDIR2"
for id in 103 $(printf '%s\n' "${BUTTON_IDS[@]}" | sort -n); do
    "$IM" "$(bmp2x "$id")" "${PNGOPT[@]}" -define png:compression-level=9 PNG24:"$BMPDIR2/png$id.png"
done

# Resource script and the size list the resource test checks against.
{
    echo "// Generated by tools/make_art.sh"
    for id in 103 $(printf '%s\n' "${BUTTON_IDS[@]}" | sort -n); do
        echo "$id BITMAP \"bmp$id.bmp\""
    done
} >"$BMPDIR/bitmaps.rc"
{
    echo "// Generated by tools/make_art.sh: the 2x pictures, of the same ids as the bitmaps"
    for id in 103 $(printf '%s\n' "${BUTTON_IDS[@]}" | sort -n); do
        echo "$id PNG \"2x/png$id.png\""
    done
} >"$BMPDIR/bitmaps_2x.rc"
for id in 103 $(printf '%s\n' "${BUTTON_IDS[@]}" | sort -n); do
    "$IM" "$BMPDIR/bmp$id.bmp" -format "$id %w %h\n" info:
done >"$BMPDIR/bitmap_sizes.txt"
for id in 103 $(printf '%s\n' "${BUTTON_IDS[@]}" | sort -n); do
    "$IM" "$BMPDIR2/png$id.png" -format "$id %w %h\n" info:
done >"$BMPDIR2/sizes.txt"
