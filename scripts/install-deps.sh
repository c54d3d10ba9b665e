#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Safe to run repeatedly: only missing packages are installed.
set -euo pipefail

PACKAGES=(
  # build and runtime
  build-essential cmake ninja-build pkg-config
  # the interface images are SVG drawings rasterised at build time
  librsvg2-bin
  libglfw3-dev libgl-dev libgl1-mesa-dri zlib1g-dev libstb-dev
  libvorbis-dev libogg-dev libgif-dev librtaudio-dev librtmidi-dev
  libcurl4-openssl-dev nlohmann-json3-dev libx11-dev libxrandr-dev
  # data taken from Debian at build time (UI fonts, General MIDI bank)
  fonts-noto-core fonts-noto-cjk fluidr3mono-gm-soundfont
  # tests
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool
  # independent readers and writers the media-file tests compare against
  sox imagemagick vorbis-tools
  # the sound-font benchmark's comparison library
  libfluidsynth-dev
  # the chip-voice benchmark's comparison library
  libgme-dev
  # MIDI file fixtures and writers (the tests and the sound-font benchmark),
  # and independent MIDI readers
  python3-mido midicsv
)

# Only the tutorial recorder passes --recording: the screen capture and the
# GIF tools it needs (no build or test run records).
if [ "${1:-}" = "--recording" ]; then
  PACKAGES+=(ffmpeg gifsicle)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
