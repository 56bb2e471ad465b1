#!/usr/bin/env bash
# Draws Quillet's picture files into resources/ with ImageMagick.
#
# Pure white (#FFFFFF) is the "see-through" colour for the about icon, the
# drop target and the step lamps, so those pictures keep their background
# pure white and use off-white for anything light inside the artwork.
# Dir.png and Doc.png carry a real alpha channel; their masks are plain
# black-on-white RGB pictures (black = opaque).

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/resources"
mkdir -p "$out"

if ! command -v convert >/dev/null 2>&1; then
    echo "make-pictures.sh: ImageMagick's convert is needed (apt-get install imagemagick)" >&2
    exit 1
fi

# A bold font for the step digits; fall back to whatever fontconfig offers.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
if [[ ! -f $font ]]; then
    font=$(fc-match -f '%{file}' 'sans:bold' 2>/dev/null || true)
fi

# ---------------------------------------------------------------------------
# about_icon.png, 143 x 174: a folder holding a written sheet, with a quill.
# ---------------------------------------------------------------------------
convert -size 143x174 xc:'#FFFFFF' \
    -stroke '#A87A1A' -strokewidth 2 \
    -fill '#C9962E' -draw 'path "M 14,62 L 56,62 L 64,72 L 129,72 L 129,160 L 14,160 Z"' \
    -stroke '#9A9A9A' -strokewidth 1.5 \
    -fill '#EDEDED' -draw 'rectangle 34,44 118,140' \
    -fill '#FAFAFA' -draw 'rectangle 26,52 110,148' \
    -stroke '#B8C4D6' -strokewidth 2 \
    -draw 'line 36,66 98,66' -draw 'line 36,76 92,76' -draw 'line 36,86 100,86' \
    -stroke '#2A6FDB' -strokewidth 2 -fill none \
    -draw 'path "M 36,96 Q 44,88 50,96 T 62,96"' \
    -stroke '#A87A1A' -strokewidth 2 \
    -fill '#E8B84A' -draw 'path "M 8,100 L 135,100 L 128,164 L 15,164 Z"' \
    -stroke '#F3D48A' -strokewidth 2 -draw 'line 14,106 129,106' \
    -stroke '#1F4FA8' -strokewidth 1.5 \
    -fill '#3C7BE0' -draw 'path "M 80,71 Q 89,23 132,10 Q 120,49 80,71 Z"' \
    -stroke '#1F4FA8' -strokewidth 1.5 -fill none \
    -draw 'path "M 80,71 Q 104,38 132,10"' \
    -draw 'line 96,46 90,40' -draw 'line 108,34 103,27' -draw 'line 103,48 110,50' \
    -stroke '#6B5A3A' -strokewidth 3 -draw 'line 76,75 81,69' \
    -stroke '#3A3F46' -strokewidth 1 \
    -fill '#4A5058' -draw 'polygon 62,92 74,73 79,78' \
    -alpha off PNG24:"$out/about_icon.png"

# ---------------------------------------------------------------------------
# drag_me_*.png, 150 x 150: a dashed drop frame with a folder (and an arrow).
# The program draws a 16 x 16 spinner at x 67..83, y 78..94 over the busy
# picture, which falls on the plain front of the folder.
# ---------------------------------------------------------------------------
# drop_target NAME FRAME INSIDE BACK FRONT EDGE ARROW
#   ARROW is a colour, or "none" to leave the arrow out.
drop_target() {
    local name=$1 frame=$2 inside=$3 back=$4 front=$5 edge=$6 arrow=$7
    local arrow_draw=()
    if [[ $arrow != none ]]; then
        arrow_draw=(-stroke "$arrow" -strokewidth 6 -draw 'line 75,20 75,40'
                    -stroke none -fill "$arrow" -draw 'polygon 61,38 89,38 75,54')
    fi
    convert -size 150x150 xc:'#FFFFFF' \
        -fill "$inside" -stroke "$frame" -strokewidth 3 \
        -draw 'stroke-dasharray 9 6 roundrectangle 8,8 141,141 16,16' \
        -stroke "$edge" -strokewidth 2 \
        -fill "$back" -draw 'path "M 40,60 L 64,60 L 70,66 L 110,66 L 110,112 L 40,112 Z"' \
        -fill "$front" -draw 'path "M 36,72 L 114,72 L 110,112 L 40,112 Z"' \
        "${arrow_draw[@]}" \
        -alpha off PNG24:"$out/$name"
}

drop_target drag_me_off.png    '#A0A0A0' '#F7F7F7' '#D4D4D4' '#E6E6E6' '#8C8C8C' '#A0A0A0'
drop_target drag_me_on.png     '#2A6FDB' '#DCE8FB' '#7FA8EC' '#B4CDF5' '#2A6FDB' '#2A6FDB'
drop_target drag_me_status.png '#E08A00' '#FFF3DE' '#F2BE62' '#FCE8C4' '#E08A00' none

# ---------------------------------------------------------------------------
# step_on_N.png / step_off_N.png, 40 x 15: a lamp with the step number; the last of
# the five lamps, drawn every 45 pixels, must fit the 220-pixel strip.
# ---------------------------------------------------------------------------
# step_lamp NAME DIGIT FILL EDGE INK
step_lamp() {
    local name=$1 digit=$2 fill=$3 edge=$4 ink=$5
    local text=()
    if [[ -n $font ]]; then
        text=(-font "$font" -pointsize 11 -gravity center -stroke none
              -fill "$ink" -annotate +0+0 "$digit")
    else
        # No font to be had: show the number as a row of dots.
        local i x0=$((20 - (digit - 1) * 3))
        for ((i = 0; i < digit; i++)); do
            text+=(-stroke none -fill "$ink"
                   -draw "circle $((x0 + i * 6)),7 $((x0 + i * 6 + 1)),8")
        done
    fi
    convert -size 40x15 xc:'#FFFFFF' \
        -fill "$fill" -stroke "$edge" -strokewidth 1 \
        -draw 'roundrectangle 1,1 38,13 6,6' \
        "${text[@]}" \
        -alpha off PNG24:"$out/$name"
}

for n in 1 2 3 4 5; do
    step_lamp "step_on_$n.png"  "$n" '#22A84A' '#17803A' '#F4FFF4'
    step_lamp "step_off_$n.png" "$n" '#D0D0D0' '#B4B4B4' '#909090'
done

# ---------------------------------------------------------------------------
# Dir.png / Doc.png, 16 x 16 with alpha, and their masks.
# Drawn without antialiasing so every pixel is either fully on or fully off.
# ---------------------------------------------------------------------------
convert -size 16x16 xc:none +antialias -stroke none \
    -fill '#A87A1A' -draw 'rectangle 1,2 6,4' -draw 'rectangle 1,4 14,13' \
    -fill '#E8B84A' -draw 'rectangle 2,3 5,5' -draw 'rectangle 2,5 13,12' \
    -fill '#F5D27E' -draw 'line 2,6 13,6' \
    PNG32:"$out/Dir.png"

convert -size 16x16 xc:none +antialias -stroke none \
    -fill '#808080' -draw 'rectangle 3,1 8,14' -draw 'rectangle 8,5 12,14' \
    -draw 'point 9,2' -draw 'point 10,3' -draw 'point 11,4' \
    -fill '#FDFDFD' -draw 'rectangle 4,2 7,13' -draw 'rectangle 8,6 11,13' \
    -fill '#C8C8C8' -draw 'point 9,3' -draw 'point 9,4' -draw 'point 10,4' \
    -fill '#B0B0B0' -draw 'line 5,8 10,8' -draw 'line 5,10 10,10' -draw 'line 5,12 9,12' \
    PNG32:"$out/Doc.png"

# mask NAME SOURCE: black where SOURCE is opaque, white elsewhere.
mask() {
    convert "$out/$2" -alpha extract -threshold 50% -negate \
        -type TrueColor PNG24:"$out/$1"
}
mask DirMask.png Dir.png
mask DocMask.png Doc.png

# ---------------------------------------------------------------------------
# app_icon.svg and app_icon_N.png: the program's icon (window, desktop menu).
# The same folder, sheet and quill as the about icon, on a transparent square.
# ---------------------------------------------------------------------------
cat >"$out/app_icon.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <path d="M 24,60 L 100,60 L 116,80 L 232,80 L 232,216 L 24,216 Z" fill="#C9962E" stroke="#A87A1A" stroke-width="4" stroke-linejoin="round"/>
  <rect x="60" y="36" width="150" height="150" rx="6" fill="#EDEDED" stroke="#9A9A9A" stroke-width="3"/>
  <rect x="46" y="50" width="150" height="150" rx="6" fill="#FAFAFA" stroke="#9A9A9A" stroke-width="3"/>
  <g stroke="#B8C4D6" stroke-width="6" stroke-linecap="round">
    <line x1="66" y1="74" x2="160" y2="74"/>
    <line x1="66" y1="94" x2="150" y2="94"/>
    <line x1="66" y1="114" x2="166" y2="114"/>
  </g>
  <path d="M 66,132 Q 78,118 88,132 T 108,132" fill="none" stroke="#2A6FDB" stroke-width="5" stroke-linecap="round"/>
  <path d="M 14,144 L 242,144 L 230,230 L 26,230 Z" fill="#E8B84A" stroke="#A87A1A" stroke-width="4" stroke-linejoin="round"/>
  <line x1="26" y1="154" x2="230" y2="154" stroke="#F3D48A" stroke-width="4"/>
  <path d="M 140,118 Q 154,40 234,14 Q 214,84 140,118 Z" fill="#3C7BE0" stroke="#1F4FA8" stroke-width="3" stroke-linejoin="round"/>
  <path d="M 140,118 Q 182,62 234,14" fill="none" stroke="#1F4FA8" stroke-width="3"/>
  <line x1="134" y1="126" x2="142" y2="116" stroke="#6B5A3A" stroke-width="6" stroke-linecap="round"/>
  <polygon points="110,150 128,122 138,132" fill="#4A5058" stroke="#3A3F46" stroke-width="2" stroke-linejoin="round"/>
</svg>
SVG
for size in 48 128 256; do
    convert -background none "$out/app_icon.svg" -resize "${size}x${size}" PNG32:"$out/app_icon_$size.png"
done

echo "pictures written to $out"
