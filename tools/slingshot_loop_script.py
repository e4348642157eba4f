#!/usr/bin/env python3
"""Writes tests/fixtures/runner/slingshot_loop.json: one input script that plays the Slingshot
game the way a player first meets it.

From the hub "AllGamesMainScene" it taps the Slingshot card, then Play and the Forest card in
"MainMenu", level 1 in "LEVEL_SELECT_new"; it clears level 1 ("All_LevelsCatapult") with the
stored solution of LEVEL1, closes the interstitial that level 1 shows when no launch ad was seen,
taps Next, and in "LEVEL2" presses the back key, which returns to the level select.

An input script is a timeline of frames, so each step waits for the frame at which its scene has
loaded. The tool finds those frames by running the game headless on the script written so far
(the runs are deterministic) and reading the state dump. Run it again after a screen's layout or
a scene's timing changes:

    python3 tools/slingshot_loop_script.py [--tarnwick build/default/app/tarnwick]

It checks what the finished script ends with and refuses to write a script that does not work.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "fixtures", "runner", "slingshot_loop.json")
SOLUTION = os.path.join(ROOT, "assets", "solutions", "slingshot", "LEVEL1.json")

# Screen spots of the buttons, normalised with y from the bottom, at 1280x720.
HUB_SLINGSHOT = [0.68, 0.445]
MENU_PLAY = [0.5, 0.445]
MENU_FOREST = [0.234, 0.444]
SELECT_LEVEL_1 = [0.32, 0.597]

SETTLE = 30  # frames a screen is left alone before a tap


class Runner:
    def __init__(self, binary):
        self.binary = binary
        self.work = tempfile.mkdtemp(prefix="slingshot_loop_")

    def run(self, events, frames, screenshot=None):
        """Runs the hub for `frames` frames with `events`; returns the state dump."""
        data = tempfile.mkdtemp(dir=self.work)
        script = os.path.join(data, "script.json")
        dump = os.path.join(data, "dump.json")
        with open(script, "w") as f:
            json.dump({"units": "normalised", "events": events}, f)
        cmd = [self.binary, "--headless", "--scene", "AllGamesMainScene", "--frames", str(frames),
               "--script", script, "--data-dir", os.path.join(data, "d"), "--dump-state", dump]
        if screenshot:
            cmd += ["--screenshot", screenshot]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(dump) as f:
            return json.load(f)

    def first_frame_of(self, events, scene, lo, hi):
        """The first frame (lo < frame <= hi) whose dump shows `scene`."""
        if self.run(events, hi)["scene"]["name"] != scene:
            sys.exit(f"{scene} is not open by frame {hi}")
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.run(events, mid)["scene"]["name"] == scene:
                hi = mid
            else:
                lo = mid
        return hi


def tap(frame, at):
    return [{"frame": frame, "action": "press", "at": at},
            {"frame": frame + 2, "action": "release"}]


def key(frame, name):
    return [{"frame": frame, "action": "keyDown", "key": name},
            {"frame": frame + 2, "action": "keyUp", "key": name}]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tarnwick", default=os.path.join(ROOT, "build", "default", "app", "tarnwick"))
    args = ap.parse_args()
    r = Runner(args.tarnwick)

    events = tap(SETTLE, HUB_SLINGSHOT)
    menu = r.first_frame_of(events, "MainMenu", SETTLE, SETTLE + 300)
    events += tap(menu + SETTLE, MENU_PLAY)
    # The world panel comes 0.5 s after Play.
    events += tap(menu + SETTLE + 60, MENU_FOREST)
    select = r.first_frame_of(events, "LEVEL_SELECT_new", menu + SETTLE + 60, menu + 600)
    events += tap(select + SETTLE, SELECT_LEVEL_1)
    level1 = r.first_frame_of(events, "All_LevelsCatapult", select + SETTLE, select + 600)

    with open(SOLUTION) as f:
        solution = json.load(f)
    if solution.get("units") != "normalised":
        sys.exit("the stored solution is expected in normalised units")
    # The solution counts frames from the level's first frame (1).
    for e in solution["events"]:
        moved = dict(e)
        moved["frame"] = level1 + e["frame"] - 1
        events.append(moved)
    cleared = level1 + solution["expect"]["frames"]

    # Level 1 without a launch ad tries an interstitial when the level is over: it is up about
    # 1.5 s after the cleared panel, and its close button 2 s later; the back key closes it.
    ad_close = cleared + 300
    events += key(ad_close, "Escape")
    dump = r.run(events, ad_close + 30)
    if dump["scene"]["name"] != "All_LevelsCatapult":
        sys.exit("the back key left level 1: no interstitial was up to close")
    if dump["store"].get("level1") != 3:
        sys.exit(f"level 1 is not stored with 3 stars: {dump['store'].get('level1')}")

    # Next on the cleared panel.
    next_at = find_next_button(r, events, ad_close + 30)
    events += tap(ad_close + 40, next_at)
    level2 = r.first_frame_of(events, "LEVEL2", ad_close + 40, ad_close + 400)

    # In LEVEL2 the back key returns to the level select.
    events += key(level2 + 120, "Escape")
    back = r.first_frame_of(events, "LEVEL_SELECT_new", level2 + 120, level2 + 400)
    end = back + 60
    final = r.run(events, end)
    script = {
        "units": "normalised",
        "events": events,
        "expect": {
            "frames": end,
            "scenes": {"MainMenu": menu, "LEVEL_SELECT_new": select, "All_LevelsCatapult": level1,
                       "LEVEL2": level2, "back": back},
            "level1": final["store"].get("level1"),
        },
    }
    if final["scene"]["name"] != "LEVEL_SELECT_new":
        sys.exit("the run does not end in the level select")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        json.dump(script, f, indent=1)
        f.write("\n")
    print(f"wrote {OUT}: {end} frames, scenes at {script['expect']['scenes']}")


def find_next_button(r, events, frame):
    """The screen spot of the cleared panel's Next button: its position in the screen canvas
    (pixels, y from the bottom) at 1280x720."""
    dump = r.run(events, frame)
    for o in dump["objects"]:
        if o.get("path", "").endswith("gameOverPanel/levelup"):
            if not o.get("activeInHierarchy"):
                sys.exit("the cleared panel's Next button is not shown")
            x, y = o["position"][0], o["position"][1]
            return [round(x / 1280, 4), round(y / 720, 4)]
    sys.exit("no Next button in the dump")


if __name__ == "__main__":
    main()
