#!/usr/bin/env bash
# Draws the runner's animated picture (picture.gif: 472 x 176, four frames of
# 100 ms, looping) and the program icon (zet.ico: 128, 96, 64, 48 and 32
# pixels, 32 bits per pixel) with ImageMagick. Run it again after changing the
# drawing; the results are committed beside it.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

font=DejaVu-Sans-Bold
colours=("#2f6fdf" "#2fa04f" "#df8f1f" "#c0304f")

# Each frame: the word ZET on white, a ticked answer box moving down a column of
# four boxes, in a colour of its own.
for frame in 0 1 2 3; do
    args=()
    for row in 0 1 2 3; do
        y=$((28 + row * 34))
        args+=(-fill white -stroke "#404040" -strokewidth 2 -draw "rectangle 330,$y 354,$((y + 24))")
        if [ "$row" -eq "$frame" ]; then
            args+=(-fill "${colours[$frame]}" -stroke none -draw "rectangle 335,$((y + 5)) 349,$((y + 19))")
        fi
        args+=(-fill "#808080" -stroke none -draw "rectangle 366,$((y + 9)) $((420 - row * 8)),$((y + 15))")
    done
    convert -size 472x176 xc:white \
        -font "$font" -pointsize 96 -fill "${colours[$frame]}" -annotate +36+128 'ZET' \
        "${args[@]}" "$work/frame$frame.png"
done
convert -delay 10 -loop 0 "$work"/frame{0,1,2,3}.png picture.gif

# The icon: a rounded tile with a tick in it, drawn large and scaled down.
convert -size 512x512 xc:none \
    -fill "#2f6fdf" -draw "roundrectangle 16,16 496,496 96,96" \
    -fill none -stroke white -strokewidth 56 -draw "polyline 120,270 220,370 400,160" \
    "$work/icon.png"
sizes=()
for size in 128 96 64 48 32; do
    convert "$work/icon.png" -resize ${size}x${size} -define png:color-type=6 "PNG32:$work/icon$size.png"
    sizes+=("$work/icon$size.png")
done
convert "${sizes[@]}" zet.ico
for size in 128 96 64 48 32; do
    mkdir -p icons/$size
    cp "$work/icon$size.png" icons/$size/zet.png
done
