#!/usr/bin/env python3
"""Shows every screen of the sample game at one view size on one picture (a contact sheet).

    python3 tools/contact-sheet.py --size 1386x640 --out sheet-1386x640.png
        [--program build/release/app/quorvel] [--resources build/release/sample] [--seed 1]
        [--keep FOLDER]

Each screen is one scripted, seeded, headless run of the program (loading, main menu, the carousel
with its last character selected, the coin shop on its first and second visit, the information
screen, a run, the pause overlay, the game-over overlay, the end scene); the screenshots are put
side by side with ImageMagick's `montage`, each captioned with its screen. The taps are worked out
from the game's own data files (the buttons' positions and edges, the resolution policy of the
general settings), so the runs follow the layout wherever it is moved.

The end scene lies at the end of a long run: it is reached in a copy of the game whose bomb button
gives the finish line's trophy instead of a bomb, tapped early in a run. Nothing else of the copy
differs.

Runs set LP_NUM_THREADS=2 and ALSOFT_DRIVERS=null. Exits 1 with a message when a run fails or
`montage` is missing.
"""

import argparse
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile

# The interface layout every screen is described in (landscape).
LAYOUT_WIDTH = 1136.0
LAYOUT_HEIGHT = 640.0

# Frames: the menu is up and settled by MENU; a tap on it shows its result a while later.
LOADING_FRAME = 40
MENU_FRAME = 200
SETTLE = 60
RUN_FRAMES = 120
# The runner left alone drops into a gap of the first sections and the overlay has come in.
GAME_OVER_FRAME = 1100


def read_entries(data, class_name):
    path = os.path.join(data, class_name + ".0.attributes.xml")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return plistlib.load(f).get("ROOT", [])


def point_of(entry, key, default=(0.0, 0.0)):
    value = entry.get(key, {}).get("value")
    if not value:
        return default
    x, y = value.strip("{}").split(",")
    return float(x), float(y)


class Layout:
    """Design points of the interface in pixels of a view, as the game's resolution policy lays them out."""

    def __init__(self, data, width, height):
        settings = read_entries(data, "RZModelGeneralSettings")
        adjustment = int(settings[0].get("screenAdjustment", "0")) if settings else 0
        self.width, self.height = float(width), float(height)
        scale_x, scale_y = self.width / LAYOUT_WIDTH, self.height / LAYOUT_HEIGHT
        if adjustment == 0:  # cover
            self.scale = max(scale_x, scale_y)
        elif adjustment == 2:  # fixed width
            self.scale = scale_x
        else:  # fixed height
            self.scale = scale_y
        self.visible_w, self.visible_h = self.width / self.scale, self.height / self.scale
        self.origin_x = (LAYOUT_WIDTH - self.visible_w) / 2
        self.origin_y = (LAYOUT_HEIGHT - self.visible_h) / 2

    @staticmethod
    def _align(value, length, visible, origin):
        if value > 0.7 * length:
            return visible + origin - (length - value)
        if value < 0.3 * length:
            return value + origin
        return value

    def pixel(self, point, sticks):
        x, y = point
        if sticks:
            x = self._align(x, LAYOUT_WIDTH, self.visible_w, self.origin_x)
            y = self._align(y, LAYOUT_HEIGHT, self.visible_h, self.origin_y)
        px = (x - self.origin_x) * self.scale
        py = self.height - (y - self.origin_y) * self.scale
        return int(round(px)), int(round(py))


class Sample:
    def __init__(self, resources):
        self.data = os.path.join(resources, "data")
        self.buttons = {}
        for class_name in ("RZModelObjectButton", "RZModelObjectButtonPowerup", "RZModelObjectButtonPurchase"):
            for e in read_entries(self.data, class_name):
                self.buttons[e.get("Name", {}).get("value", "")] = e
        selectors = read_entries(self.data, "RZModelObjectCharacterSelector")
        self.selector = selectors[0] if selectors else None
        self.characters = len(read_entries(self.data, "RZModelAssetCharacter"))

    def tap(self, layout, name):
        e = self.buttons.get(name)
        if e is None:
            sys.exit(f"contact-sheet: the game has no button named \"{name}\"")
        sticks = e.get("Stick To Edge", {}).get("value", "1") != "0"
        return layout.pixel(point_of(e, "Position"), sticks)

    def last_character(self, layout):
        # The carousel stands where it is described; its characters lie "Spread" apart.
        x, y = point_of(self.selector, "Position")
        spread = float(self.selector.get("Spread", {}).get("value", "100"))
        return layout.pixel((x + spread * (self.characters - 1), y), False)


def trophy_copy(resources, folder):
    """A copy of the game whose bomb button gives the trophy (the end of the game)."""
    copy = os.path.join(folder, "finish-game")
    shutil.copytree(resources, copy)
    data = os.path.join(copy, "data")
    trophy = None
    for e in read_entries(data, "RZModelAssetPowerup"):
        if e.get("Powerup Type", {}).get("selectedStringValue") == "kPowerupEndGame":
            trophy = e["id"]
    path = os.path.join(data, "RZModelObjectButtonPowerup.0.attributes.xml")
    with open(path, "rb") as f:
        buttons = plistlib.load(f)
    for e in buttons["ROOT"]:
        if e.get("Name", {}).get("value") == "Bomb button" and trophy:
            e["Powerup Selection"]["selectedStringValue"] = trophy
            e["Unlimited Use"] = {"value": "1"}
            break
    else:
        sys.exit("contact-sheet: no bomb button or no trophy in the game")
    with open(path, "wb") as f:
        plistlib.dump(buttons, f, sort_keys=False)
    return copy


def run(args, resources, folder, name, frames, taps):
    out = os.path.join(folder, name + ".png")
    data_dir = os.path.join(folder, "data-" + name)
    command = [args.program, "--headless", "--resources", resources, "--data-dir", data_dir, "--seed", str(args.seed),
               "--size", args.size, "--frames", str(frames), "--screenshot", out]
    for (x, y), frame in taps:
        command += ["--tap", f"{x},{y}@{frame}"]
    env = dict(os.environ, LP_NUM_THREADS="2", ALSOFT_DRIVERS="null")
    with open(os.path.join(folder, name + ".log"), "w") as log:
        result = subprocess.run(command, env=env, stdout=log, stderr=subprocess.STDOUT)
    if result.returncode != 0 or not os.path.exists(out):
        sys.exit(f"contact-sheet: the run for \"{name}\" failed (status {result.returncode}): {' '.join(command)}")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", required=True, help="the view's size, WxH")
    parser.add_argument("--out", required=True, help="the contact sheet to write (PNG)")
    parser.add_argument("--program", default="build/release/app/quorvel")
    parser.add_argument("--resources", default="build/release/sample")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="keep the screenshots and logs in this folder")
    args = parser.parse_args()
    if shutil.which("montage") is None:
        sys.exit("contact-sheet: ImageMagick's montage is missing (apt-get install imagemagick)")
    width, height = (int(v) for v in args.size.lower().split("x"))
    resources = os.path.abspath(args.resources)
    args.program = os.path.abspath(args.program)

    folder = args.keep or tempfile.mkdtemp(prefix="contact-sheet-")
    os.makedirs(folder, exist_ok=True)
    try:
        sample = Sample(resources)
        layout = Layout(sample.data, width, height)
        m = MENU_FRAME
        play = sample.tap(layout, "Play")
        shop = sample.tap(layout, "Shop")
        shop_back = sample.tap(layout, "Shop back")
        screens = [
            ("loading", LOADING_FRAME, []),
            ("main menu", m, []),
            ("carousel, last character", m + SETTLE, [(sample.last_character(layout), m)]),
            ("coin shop, first visit", m + SETTLE, [(shop, m)]),
            ("coin shop, second visit", m + 3 * SETTLE, [(shop, m), (shop_back, m + SETTLE), (shop, m + 2 * SETTLE)]),
            ("information", m + SETTLE, [(sample.tap(layout, "Info"), m)]),
            ("run", m + RUN_FRAMES, [(play, m)]),
            ("pause", m + RUN_FRAMES + SETTLE, [(play, m), (sample.tap(layout, "Pause"), m + RUN_FRAMES)]),
            ("game over", GAME_OVER_FRAME, [(play, m)]),
        ]
        shots = []
        for name, frames, taps in screens:
            shots.append((name, run(args, resources, folder, name.replace(", ", "-").replace(" ", "-"), frames, taps)))
        finish = trophy_copy(resources, folder)
        bomb = sample.tap(layout, "Bomb button")
        shots.append(("end scene", run(args, finish, folder, "end-scene", m + RUN_FRAMES + 2 * SETTLE,
                                       [(play, m), (bomb, m + RUN_FRAMES)])))

        # Tiles at most 640 pixels wide, of the view's shape.
        tile_w = min(width, 640)
        tile = f"{tile_w}x{max(1, round(height * tile_w / width))}"
        command = ["montage", "-title", f"{args.size}", "-background", "#404040", "-fill", "white", "-pointsize", "16",
                   "-geometry", f"{tile}+6+6", "-tile", "3x"]
        for name, path in shots:
            command += ["-label", name, path]
        command.append(os.path.abspath(args.out))
        subprocess.run(command, check=True)
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    print(f"contact-sheet: wrote {args.out}")


if __name__ == "__main__":
    main()
