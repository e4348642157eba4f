#!/usr/bin/env python3
"""Writes assets/scenes/LEVEL_SELECT_new.json, the Slingshot level select.

Three world panels (Forest, Desert, Snow), each a pager of pages with six level buttons
(three columns, two rows), the world's name, its star total, the page dots and the arrows; a
menu button; a backdrop per world. Every level button shows the number the player knows the
level by, a lock over the tile and four star badges (no star, one, two, three), named for the
LevelMenuController fields "lock" + N and "level" + N + "_" + s + "star".

Run it again after changing the layout: python3 tools/level_select_make.py
"""

import json
import os
import sys

SCENE = "LEVEL_SELECT_new"
CONTROLLER = "Canvas/LevelSelect"

# World code, panel name, levels in page order, title table, backdrop sprite and clouds.
WORLDS = [
    ("n", "Forest", list(range(1, 13)) + list(range(113, 151)), "getNatureWorldTopText",
     "bg_forest_plain", "MenuCloudsForest"),
    ("d", "Desert", list(range(13, 25)) + list(range(213, 225)), "getDesertWorldTopText",
     "bg_desert_plain", "MenuCloudsDesert"),
    ("s", "Snow", list(range(25, 37)), "getSnowyWorldTopText", "bg_snow", None),
]
COUNT_FIELDS = {"n": "nStarCount", "d": "dStartCount", "s": "sStarCount"}

PER_PAGE = 6
COLUMNS = 3
TILE = 150
COLUMN_STEP = 230
ROW_STEP = 175
PAGE_SIZE = [840, 380]
INK = "#1d2b3a"


def shown_number(level):
    """The number the player sees, as slingshot::shownLevelNumber gives it."""
    if 113 <= level <= 150:
        return level - 100
    if 13 <= level <= 24:
        return level - 12
    if 213 <= level <= 224:
        return level - 200
    if 25 <= level <= 36:
        return level - 24
    return level


def rect(anchor_min, anchor_max, pos, size, pivot=None):
    fields = {"anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos,
              "sizeDelta": size}
    if pivot is not None:
        fields["pivot"] = pivot
    return {"type": "RectTransform", "fields": fields}


def centred(pos, size):
    return rect([0.5, 0.5], [0.5, 0.5], pos, size)


def stretch(inset=0):
    return rect([0, 0], [1, 1], [0, 0], [-inset, -inset])


def image(sprite, raycast=False, **extra):
    fields = {"sprite": sprite, "raycastTarget": raycast}
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def label(text, size, table=None, untranslated=None, color=INK, alignment=4, bold=True):
    text_fields = {"text": text, "fontSize": size, "alignment": alignment,
                   "horizontalOverflow": 0, "color": color, "raycastTarget": False,
                   "resizeTextForBestFit": True, "resizeTextMinSize": 12}
    if bold:
        text_fields["fontStyle"] = 1
    loc = {"table": table} if table else {"untranslated": untranslated}
    return [{"type": "Text", "fields": text_fields}, {"type": "LocalizedText", "fields": loc}]


def stars_badge(name, filled):
    """A row of three stars, `filled` of them gold; hidden until the controller shows it."""
    children = []
    for i in range(3):
        children.append({
            "name": "s%d" % i,
            "components": [centred([(i - 1) * 32, 6 if i == 1 else 0], [30, 30]),
                           image("star_filled" if i < filled else "star_empty")],
        })
    return {"name": name, "active": False,
            "components": [rect([0.5, 0], [0.5, 0], [0, 26], [100, 34])],
            "children": children}


def on_click(level):
    if level == 1:
        operation, arg = "PlayGame", 0
    elif level <= 36:
        operation, arg = ("loadLevel6" if level == 6 else "PlayGame%d" % level), None
    else:
        operation, arg = "LoadLevel", level
    binding = {"target": CONTROLLER, "component": "LevelMenuController", "operation": operation}
    if arg is not None:
        binding["arg"] = arg
    return [binding]


def level_button(level, slot):
    col, row = slot % COLUMNS, slot // COLUMNS
    pos = [(col - (COLUMNS - 1) / 2) * COLUMN_STEP, ROW_STEP / 2 - row * ROW_STEP]
    badges = [stars_badge("%dstar" % s, s) for s in range(4)]
    return {
        "name": "Level %d" % level,
        "components": [centred(pos, [TILE, TILE]), image("level_tile", raycast=True),
                       {"type": "Button", "fields": {"onClick": on_click(level)}}],
        "children": [
            {"name": "Number",
             "components": [centred([0, 16], [120, 72])] + label(str(shown_number(level)), 56,
                                                                   untranslated="number")},
        ] + badges + [
            {"name": "Lock", "active": level != 1,
             "components": [stretch(), image("level_tile_locked")],
             "children": [{"name": "Icon",
                           "components": [centred([0, 6], [72, 72]), image("lock")]}]},
        ],
    }


def world_panel(code, name, levels, title_table, first):
    pages = []
    for p in range(0, len(levels), PER_PAGE):
        chunk = levels[p:p + PER_PAGE]
        pages.append({"name": "Page %d" % (p // PER_PAGE + 1),
                      "components": [centred([0, 0], PAGE_SIZE)],
                      "children": [level_button(level, i) for i, level in enumerate(chunk)]})
    base = "%s/%s" % (CONTROLLER, name)
    dots = [{"name": "Page %d" % (i + 1),
             "components": [centred([(i - (len(pages) - 1) / 2) * 34, 0], [24, 24]),
                            image("page_dot_off")]} for i in range(len(pages))]
    return {
        "name": name, "active": first,
        "components": [stretch()],
        "children": [
            {"name": "Header",
             "components": [rect([0.5, 1], [0.5, 1], [0, -62], [440, 96]),
                            image("panel_header")],
             "children": [{"name": "Title",
                           "components": [stretch(40)] + label(name, 40, table=title_table)}]},
            {"name": "Stars",
             "components": [rect([1, 1], [1, 1], [-130, -62], [200, 70]), image("panel")],
             "children": [
                 {"name": "StarIcon", "components": [rect([0, 0.5], [0, 0.5], [38, 0], [48, 48]),
                                                     image("star_filled")]},
                 {"name": "Count",
                  "components": [rect([0, 0.5], [0, 0.5], [126, 0], [100, 50])] +
                                label("0", 34, untranslated="number", alignment=3)},
             ]},
            {"name": "Pages",
             "components": [centred([0, -20], PAGE_SIZE), {"type": "Image", "fields": {"color": "#ffffff00"}},
                            {"type": "RectMask2D"},
                            {"type": "ScrollRect", "fields": {
                                "content": base + "/Pages/Content", "horizontal": True,
                                "vertical": False, "movementType": 1, "inertia": True}},
                            {"type": "ScrollSnapRect", "fields": {
                                "prevButton": base + "/Previous", "nextButton": base + "/Next",
                                "unselectedPage": "page_dot_off", "selectedPage": "page_dot_on",
                                "pageSelectionIcons": base + "/PageDots"}}],
             "children": [{"name": "Content", "components": [centred([0, 0], [0, 0])],
                           "children": pages}]},
            {"name": "PageDots", "components": [centred([0, -232], [400, 30])], "children": dots},
            {"name": "Previous",
             "components": [centred([-490, -20], [96, 96]), image("button_round_blue", raycast=True),
                            {"type": "Button"}],
             # The next arrow turned over, so that the two arrows are a pair.
             "children": [{"name": "Icon", "transform": {"scale": [-1, 1]},
                           "components": [stretch(28), image("icon_next")]}]},
            {"name": "Next",
             "components": [centred([490, -20], [96, 96]), image("button_round_blue", raycast=True),
                            {"type": "Button"}],
             "children": [{"name": "Icon", "components": [stretch(28), image("icon_next")]}]},
        ],
    }


def controller_fields():
    fields = {}
    for code, name, levels, _, backdrop, _ in WORLDS:
        base = "%s/%s" % (CONTROLLER, name)
        fields[code + "World"] = base
        fields[code + "Pages"] = base + "/Pages"
        fields[code + "Backdrop"] = "Backdrop " + name
        fields[COUNT_FIELDS[code]] = base + "/Stars/Count"
        for i, level in enumerate(levels):
            page = i // PER_PAGE + 1
            button = "%s/Pages/Content/Page %d/Level %d" % (base, page, level)
            fields["lock%d" % level] = button + "/Lock"
            for s in range(4):
                fields["level%d_%dstar" % (level, s)] = "%s/%dstar" % (button, s)
    return fields


def scene():
    objects = [{"template": "GibbetCamera"}, {"template": "AudioManager"}]
    for i, (code, name, levels, _, backdrop, clouds) in enumerate(WORLDS):
        b = {"name": "Backdrop " + name, "active": i == 0, "static": True,
             "components": [{"type": "SpriteRenderer",
                             "fields": {"sprite": backdrop, "sortingLayerName": "Background"}}]}
        if clouds:
            b["children"] = [{"template": clouds}]
        objects.append(b)
    panels = [world_panel(code, name, levels, table, i == 0)
              for i, (code, name, levels, table, _, _) in enumerate(WORLDS)]
    menu_button = {
        "name": "Menu",
        "components": [rect([0, 1], [0, 1], [64, -62], [88, 88]),
                       image("button_round_orange", raycast=True),
                       {"type": "Button", "fields": {"onClick": [
                           {"target": CONTROLLER, "component": "LevelMenuController",
                            "operation": "GoToMenu"}]}}],
        "children": [{"name": "Icon", "components": [stretch(26), image("icon_home")]}],
    }
    objects.append({
        "name": "Canvas",
        "components": [{"type": "RectTransform"},
                       {"type": "Canvas", "fields": {"sortingOrder": 0, "matchWidthOrHeight": 0.5}}],
        "children": [{
            "name": "LevelSelect",
            "components": [stretch(),
                           {"type": "LevelMenuController", "fields": controller_fields()},
                           {"type": "BackTarget", "fields": {"onBack": [
                               {"target": CONTROLLER, "component": "LevelMenuController",
                                "operation": "BackKey"}]}}],
            "children": panels + [menu_button],
        }],
    })
    return {"objects": objects}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "assets", "scenes", SCENE + ".json")
    if len(sys.argv) > 1:
        out = sys.argv[1]
    with open(out, "w", encoding="utf-8") as f:
        # One object of the scene's top level a line: the file stays small and its diffs local.
        objects = scene()["objects"]
        f.write('{"objects": [\n')
        f.write(",\n".join(json.dumps(o, ensure_ascii=False, separators=(",", ":"))
                            for o in objects))
        f.write("\n]}\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
