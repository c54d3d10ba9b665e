# The ten pages of the tutorial: page N shows what the English
# TutorialMessages_N says. Positions are window pixels of the studio at its
# default size (1280x720 at the screen's top left, scale 1).

DEMO="$BUILD/DemoSongs/Canon.osp"
PROBE_TOOL="$BUILD/tests/editors/instrument/tools/editor_probe"
# A song of one "Lead" channel with one pattern, two bars long.
probe_project() { "$PROBE_TOOL" "$1" "$WORK/$1.osp" >/dev/null && echo "$WORK/$1.osp"; }
# Colours every page starts from: the toolbar, the master row's header, the
# explorer's rows.
TOOLBAR=16181F
MASTER_ROW=212C26
EXPLORER_ROW=2D323B

probe_main_window() { probe "$1" 5 5 $TOOLBAR 60 70 $MASTER_ROW 700 100 $EXPLORER_ROW; }

# The main window of a demo song while it plays.
page0() {
  start_program "$DEMO"
  probe_main_window 0
  capture_start 0 0 8
  sleep 0.8
  keys space
  sleep 6.5
  keys space
  capture_finish 0
}

# The toolbar's buttons, each with its tooltip (shown at the toolbar's right
# end, so the window is as small as the picture), then play, pause, rewind.
page1() {
  start_program "$DEMO"
  resize_window 960 540
  probe_main_window 1
  capture_start 0 0 12
  local x
  for x in 17 53 89 126 162; do glide "$x" 18; sleep 1.2; done
  click_at 346 18 2.5
  click_at 346 18 0.8
  click_at 381 18 1.0
  capture_finish 1
}

# A new channel from the Add Channel menu; a click in its row adds a
# pattern, a drag moves it and a Ctrl drag copies it.
page2() {
  start_program "$(probe_project adsr)"
  probe_main_window 2
  capture_start 0 0 12
  click_at 90 138 0.8
  click_at 200 155 1.0
  probe 2 345 400 16181F
  click_at 600 360 0.5
  click_at 815 556 1.0
  click_at 200 138 1.2
  drag 200 138 296 138
  sleep 0.4
  xdotool keydown ctrl
  drag 296 138 200 138
  xdotool keyup ctrl
  glide 400 250
  sleep 1.0
  capture_finish 2
}

# A click on a new pattern opens it in the piano roll; clicks add notes and
# a drag on a note's end lengthens it.
page3() {
  start_program "$(probe_project adsr)"
  probe_main_window 3
  capture_start 0 90 11
  click_at 300 106 1.0
  click_at 300 106 1.2
  click_at 250 555 0.6
  click_at 300 519 0.6
  drag 393 519 470 519
  click_at 420 483 0.6
  drag 513 483 526 483
  glide 450 620
  sleep 1.0
  capture_finish 3
}

# Right-click menus of a channel and of an instrument, then a tooltip.
page8() {
  start_program "$DEMO"
  resize_window 960 540
  probe_main_window 8
  capture_start 0 0 11
  glide 45 100; sleep 0.3
  xdotool click 3; sleep 0.6
  glide 100 133 6; sleep 0.4
  glide 100 177 6; sleep 0.8
  keys Escape; sleep 0.4
  glide 300 132; sleep 0.3
  xdotool click 3; sleep 0.6
  glide 360 150 6; sleep 1.0
  keys Escape; sleep 0.4
  glide 89 18; sleep 2.0
  glide 162 18; sleep 2.0
  capture_finish 8
}

# The Open menu's demo songs: one is chosen, opened and played.
page9() {
  start_program "$DEMO"
  resize_window 960 540
  probe_main_window 9
  capture_start 0 0 11
  click_at 53 18 0.9
  click_at 150 70 1.0
  probe 9 625 200 16181F 335 400 16181F
  click_at 400 298 0.7
  click_at 505 389 1.2
  keys space
  sleep 3.5
  keys space
  capture_finish 9
}
