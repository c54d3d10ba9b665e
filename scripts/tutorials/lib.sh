# Helpers of record.sh: the X server, the program, pixel probes, capture.
# Sourced; expects ROOT and BUILD.

DISPLAY_NUMBER=${TUTORIAL_DISPLAY:-:97}
WORK="$(mktemp -d /tmp/ostra-tutorials.XXXXXX)"
FPS=15
XVFB_PID=""
PROGRAM_PID=""
WINDOW=""

start_display() {
  Xvfb "$DISPLAY_NUMBER" -screen 0 1600x900x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  export DISPLAY="$DISPLAY_NUMBER" LIBGL_ALWAYS_SOFTWARE=1
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && return; sleep 0.1; done
  fail "the X server $DISPLAY_NUMBER did not start"
}

stop_program() {
  if [ -n "$PROGRAM_PID" ]; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  PROGRAM_PID=""
}

stop_all() {
  stop_program
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}

fail() { echo "record.sh: $*" >&2; exit 1; }

# Starts the studio on a project with settings of its own (no tutorial, no
# release notice), the window at the screen's top left at its default size.
start_program() {
  local project="$1" data="$WORK/data"
  rm -rf "$data"
  mkdir -p "$data/OstraStudio"
  printf '[General]\nShowTutorial=False\nCheckUpdates=False\nNewVersionCounter=0\nOpenLastProjectOnStart=False\nClearUndoRedoOnSave=False\n' \
    >"$data/OstraStudio/OstraStudio.ini"
  XDG_DATA_HOME="$data" "$BUILD/ostrastudio" "$project" >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  WINDOW=""
  for _ in $(seq 100); do
    WINDOW=$(xdotool search --sync --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | tail -1) && [ -n "$WINDOW" ] && break
    sleep 0.2
  done
  [ -n "$WINDOW" ] || fail "the studio did not open a window on $project"
  xdotool windowmove "$WINDOW" 0 0
  sleep 3 # the first frames of software GL
  xdotool mousemove 1500 850
}

resize_window() { xdotool windowsize "$WINDOW" "$1" "$2"; sleep 1.5; }

# editor_handle KIND PROJECT "vertex N": the window position "x,y" of an
# editor handle, from the log of the gallery's editor scene (the studio's
# own window with that editor open).
editor_handle() {
  local log="$WORK/gallery.log" pid line
  XDG_DATA_HOME="$WORK/gallery-data" "$BUILD/ostra_gallery" editor "$1" "$2" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q "handle: $3 " "$log" && break; sleep 0.2; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  line=$(grep -o "handle: $3 [0-9-]*,[0-9-]*" "$log" | head -1)
  [ -n "$line" ] || fail "the gallery's $1 editor logged no handle '$3'"
  echo "${line##* }"
}

# The colour of one screen pixel as RRGGBB.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#'
}

# probe PAGE X Y RRGGBB...: stops the recording, naming the page, when a
# pixel differs from what the page starts from (by more than a rounding step).
probe() {
  local page="$1"; shift
  while [ $# -ge 3 ]; do
    local got want="$3"
    got=$(pixel "$1" "$2")
    local i
    for i in 0 2 4; do
      local a=$((16#${got:$i:2})) b=$((16#${want:$i:2}))
      if [ $((a > b ? a - b : b - a)) -gt 12 ]; then
        fail "page $page: pixel $1,$2 is #$got, expected #$want; the screen is not what the page starts from"
      fi
    done
    shift 3
  done
}

# capture_start X Y SECONDS: captures the 960x540 crop at X,Y in the background.
capture_start() {
  ffmpeg -loglevel error -y -f x11grab -draw_mouse 1 -framerate "$FPS" -video_size 960x540 \
    -i "$DISPLAY+$1,$2" -t "$3" -c:v ffv1 "$WORK/capture.mkv" &
  CAPTURE_PID=$!
  sleep 0.5
}

# capture_finish PAGE: waits for the capture and writes Tutorial<PAGE>.gif.
capture_finish() {
  local page="$1" out="$ROOT/Resources/Tutorials/Tutorial$1.gif"
  wait "$CAPTURE_PID" || fail "page $page: ffmpeg could not capture the screen"
  local colors
  for colors in 256 128 64; do
    ffmpeg -loglevel error -y -i "$WORK/capture.mkv" \
      -vf "palettegen=max_colors=$colors:stats_mode=diff" "$WORK/palette.png"
    ffmpeg -loglevel error -y -i "$WORK/capture.mkv" -i "$WORK/palette.png" \
      -lavfi "paletteuse=dither=none:diff_mode=rectangle" -loop 0 "$WORK/raw.gif"
    gifsicle -O3 "$WORK/raw.gif" -o "$out"
    [ "$(stat -c %s "$out")" -le $((2 * 1024 * 1024)) ] && break
  done
  [ "$(stat -c %s "$out")" -le $((2 * 1024 * 1024)) ] || fail "page $page: the GIF is over 2 MiB"
  echo "page $page: $out ($(stat -c %s "$out") bytes)"
}

# Pointer moves in small steps, so the animation shows the way there.
glide() {
  local x0 y0 x1="$1" y1="$2" steps="${3:-8}" i
  eval "$(xdotool getmouselocation --shell)"
  x0=$X; y0=$Y
  for i in $(seq 1 "$steps"); do
    xdotool mousemove $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    sleep 0.02
  done
}

click_at() { glide "$1" "$2"; sleep 0.2; xdotool click 1; sleep "${3:-0.6}"; }

# drag X0 Y0 X1 Y1: a left-button drag in steps.
drag() {
  glide "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  glide "$3" "$4" 14; sleep 0.2
  xdotool mouseup 1; sleep 0.5
}

keys() { xdotool key --delay 120 "$@"; }
