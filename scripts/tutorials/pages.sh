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

# At the default size and in a window as small as the picture.
probe_main_window() { probe "$1" 5 5 $TOOLBAR 60 70 $MASTER_ROW 1000 100 $EXPLORER_ROW; }
probe_small_window() { probe "$1" 5 5 $TOOLBAR 60 70 $MASTER_ROW 700 100 $EXPLORER_ROW; }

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
  probe_small_window 1
  capture_start 0 0 11.5
  local x
  for x in 17 53 89 126 162; do glide "$x" 18; sleep 1.2; done
  click_at 346 18 2.5
  click_at 346 18 0.8
  click_at 381 18 1.0
  capture_finish 1
}

# A new channel from the Add Channel menu; a click in its row adds a
# pattern, a drag moves it and a Shift drag copies it.
page2() {
  start_program "$(probe_project adsr)"
  probe_main_window 2
  capture_start 0 0 11.5
  click_at 90 138 0.6
  click_at 200 155 0.8
  probe 2 345 400 16181F
  click_at 600 360 0.4
  click_at 815 556 0.8
  click_at 200 138 1.0
  drag 200 138 296 138
  xdotool keydown shift
  drag 296 138 200 138
  xdotool keyup shift
  glide 400 250
  sleep 1.0
  capture_finish 2
}

# A click on a new pattern opens it in the piano roll; clicks add notes (a
# beat long, on the quarter-beat grid from x 232) and a drag on a note's end
# lengthens it.
page3() {
  start_program "$(probe_project adsr)"
  probe_main_window 3
  capture_start 0 90 11.5
  click_at 300 106 0.8
  click_at 300 106 1.0
  probe 3 500 369 F48FB1
  click_at 240 555 0.4
  click_at 340 519 0.4
  drag 421 519 517 519
  click_at 240 483 0.4
  drag 325 483 373 483
  glide 450 640
  sleep 1.0
  capture_finish 3
}

# An instrument chosen in the explorer gets a Yamaha FM generator.
page4() {
  start_program "$(probe_project adsr)"
  probe_main_window 4
  capture_start 320 100 10
  click_at 840 244 1.0
  click_at 1049 429 0.8
  probe 4 345 400 16181F
  click_at 395 214 0.5
  click_at 620 285 0.5
  click_at 815 556 1.5
  glide 1040 520
  sleep 1.5
  capture_finish 4
}

# The generator's envelope opened in the large editor, its points dragged;
# where the points are comes from the gallery's editor scene.
page5() {
  local project attack sustain
  project="$(probe_project adsr)"
  attack=$(editor_handle adsr "$project" "vertex 1")
  sustain=$(editor_handle adsr "$project" "vertex 3")
  start_program "$project"
  probe_main_window 5
  capture_start 0 180 10
  click_at 840 244 0.8
  click_at 1223 265 1.2
  probe 5 150 650 4B5966
  local ax=${attack%,*} ay=${attack#*,} sx=${sustain%,*} sy=${sustain#*,}
  drag "$sx" "$sy" $((sx + 70)) $((sy - 70))
  drag "$ax" "$ay" $((ax + 50)) "$ay"
  glide 600 650
  sleep 1.5
  capture_finish 5
}

# A filter added to the channel's effect chain, its sliders dragged while
# its picture follows.
page6() {
  start_program "$(probe_project adsr)"
  probe_main_window 6
  capture_start 320 180 11
  click_at 40 100 0.8
  click_at 1049 700 0.8
  probe 6 345 400 16181F
  click_at 600 360 0.4
  click_at 815 556 1.2
  probe 6 1100 540 462834
  drag 1038 616 940 616
  drag 1038 643 1180 643
  drag 940 616 1100 616
  sleep 1.2
  capture_finish 6
}

# The computer keyboard as a piano, with the on-screen piano shown: the
# window as small as the picture, so the toolbar's switches are in it.
page7() {
  start_program "$(probe_project adsr)"
  resize_window 960 540
  probe_small_window 7
  capture_start 0 0 11
  click_at 454 18 0.6
  click_at 416 18 1.0
  glide 700 300
  local key
  for key in q e t e q w r y r w e t u t e; do
    xdotool keydown --window "$WINDOW" "$key"; sleep 0.3
    xdotool keyup --window "$WINDOW" "$key"; sleep 0.12
  done
  xdotool keydown --window "$WINDOW" q keydown --window "$WINDOW" e keydown --window "$WINDOW" t
  sleep 1.2
  xdotool keyup --window "$WINDOW" q keyup --window "$WINDOW" e keyup --window "$WINDOW" t
  sleep 0.8
  capture_finish 7
}

# Right-click menus of a channel and of a pattern, then tooltips.
page8() {
  start_program "$DEMO"
  resize_window 960 540
  probe_small_window 8
  capture_start 0 0 11
  glide 45 100; sleep 0.3
  xdotool click 3; sleep 0.6
  glide 100 133 6; sleep 0.4
  glide 100 177 6; sleep 0.6
  keys Escape; sleep 0.3
  click_at 200 200 0.8
  xdotool click 3; sleep 0.5
  glide 260 215 6; sleep 0.4
  glide 260 237 6; sleep 0.6
  keys Escape; sleep 0.3
  local x
  for x in 89 162 346; do glide "$x" 18; sleep 1.1; done
  capture_finish 8
}

# The Open menu's demo songs: one is chosen, opened and played.
page9() {
  start_program "$DEMO"
  resize_window 960 540
  probe_small_window 9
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
