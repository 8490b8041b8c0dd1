#!/usr/bin/env python3
"""Writes data/scenes/LoadingScene.json, the menu scene, from the layout below.

Edit this file, not the JSON: python3 tests/menus/make_loading_scene.py
Coordinates are reference pixels (1080 x 1920, y up); every panel fills the safe area.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "scenes", "LoadingScene.json")

# The dropdown's options: each language's name in itself, in the language order.
LANGUAGES = ["简体中文", "Tiếng Việt", "日本語", "हिन्दी", "한국어", "ភាសាខ្មែរ", "Қазақ тілі",
             "Bahasa Indonesia", "Українська", "繁體中文（台灣）", "繁體中文（香港）", "English"]

# The authored texts are language 0's, so a menu on the default language needs no switch.
TEXT0 = {
    "_settingTxt": "Setting", "_musicTxt": "Music", "_soundTxt": "Sound", "_languageTxt": "Language",
    "_hardCheckUnlockTxt": "继续游戏解锁新关卡", "_playnorTxt": "开始普通模式", "_normModeTxt": "普通模式",
    "_hardUnlockTxt1": "通过以下关卡后解锁此模式", "_hardUnlockTxt2": "继续游戏解锁",
}

DARK = "#4a3b2a"
WHITE = "#ffffff"


class Node:
    def __init__(self, name, comps=None, children=None, active=True):
        self.name, self.comps, self.children, self.active, self.parent = name, comps or [], [], active, None
        for c in children or []:
            self.add(c)

    def add(self, child):
        child.parent = self
        self.children.append(child)
        return child

    def path(self):
        return self.name if self.parent is None else self.parent.path() + "/" + self.name

    def find(self, rel):
        node = self
        for part in rel.split("/"):
            node = next(c for c in node.children if c.name == part)
        return node


def resolve(v):
    if isinstance(v, Node):
        return v.path()
    if isinstance(v, list):
        return [resolve(x) for x in v]
    if isinstance(v, dict):
        return {k: resolve(x) for k, x in v.items()}
    return v


def dump(node):
    out = {"name": node.name}
    if not node.active:
        out["active"] = False
    out["components"] = [resolve(c) for c in node.comps]
    if node.children:
        out["children"] = [dump(c) for c in node.children]
    return out


def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    left, right, top, bottom = inset
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2], "sizeDelta": [-(left + right), -(top + bottom)]}


def image(sprite=None, color=None, raycast=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    c.update(extra)
    return c


def label(text, size, color=WHITE, bold=False, align=4, font="eng", wrap=True):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color, "font": font, "alignment": align}
    if bold:
        c["bold"] = True
    if not wrap:
        c["wrap"] = False
    return c


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(on_click=None, **extra):
    c = {"type": "Button"}
    if on_click:
        c["onClick"] = on_click
    c.update(extra)
    return c


def text_node(name, text, pos, size, font_size, **kw):
    return Node(name, [rect(pos, size), label(text, font_size, **kw)])


def icon(name, sprite, pos, size, color=None):
    return Node(name, [rect(pos, size), image(sprite, color, raycast=False)])


def round_button(name, icon_sprite, pos, on_click=None, size=150, amin=(0.5, 0.5)):
    return Node(name, [rect(pos, (size, size), amin), image("ui/button_round"), button(on_click)],
                [icon("Icon", icon_sprite, (0, 4), (size * 0.6, size * 0.6))])


def dim(name, children, active=False, extra=None):
    """A full-screen popup: a dark veil that takes every tap, with its content."""
    return Node(name, [stretch(), image(color="#000000a0")] + (extra or []), children, active=active)


def header(children, y=-110, sprite="ui/panel_header"):
    return Node("Header", [rect((0, y), (1020, 150), (0.5, 1)), image(sprite, raycast=False)], children)


# ----------------------------------------------------------------------------------------------- scene
menu = Node("MainMenu")
canvas = Node("Canvas", [{"type": "Canvas"}, {"type": "CanvasScaler"}, stretch()])
canvas.comps.append({"type": "ScalerUI", "scaler": canvas})
safe = canvas.add(Node("Safe", [stretch(), {"type": "SafeArea"}]))
templates = canvas.add(Node("Templates", [stretch()], active=False))

# --- home panel
# The home panel is laid out for the whole design frame; on a shorter safe area (a notch) it shrinks.
home = safe.add(Node("Home", [stretch(), {"type": "FitInParent"}]))
top = home.add(Node("Top", [rect((0, -110), (1040, 160), (0.5, 1))]))
gold = top.add(Node("Gold", [rect((-330, 0), (360, 120)), image("ui/button_blue", raycast=False)],
                    [icon("Coin", "ui/coin", (-120, 2), (96, 96)),
                     text_node("Text", "x0", (50, 0), (220, 100), 60, bold=True, align=3)]))
skins = top.add(round_button("Skins", "ui/icon_shop", (430, 0)))
skin_hint = skins.add(icon("Hint", "ui_demo/disc", (52, 52), (48, 48), "#ff4a4a"))
skin_hint.active = False

home.add(text_node("Title Shadow", "Pelvoran", (6, 676), (1000, 160), 140, bold=True, color="#b8561f"))
title = home.add(text_node("Title", "Pelvoran", (0, 684), (1000, 160), 140, bold=True, color="#ffb03a"))
mascot = home.add(Node("Mascot", [rect((0, 420), (210, 326)), image("dog/face_1"),
                                   button([call(menu, "TapGetToken")], transition=0),
                                   {"type": "SkinPicture", "prefix": "dog/face_"}]))

modes = home.add(Node("Modes", [rect((0, 60), (1080, 480))]))


def mode_card(name, picture, picture_size, ribbon_text, on_click):
    card = Node(name, [rect((0, -65), (360, 400)), image("ui/panel"), button(on_click)])
    card.add(Node("Ribbon", [rect((0, -151), (380, 110)), image("ui/panel_header", raycast=False)],
                  [text_node("Text", ribbon_text, (0, 4), (350, 104), 38, bold=True)]))
    card.add(icon("Picture", picture, (0, 50), picture_size))
    return card


normal_card = modes.add(mode_card("Normal", "hives/hive", (190, 215), TEXT0["_normModeTxt"], None))
boss_card = modes.add(mode_card("Boss", "hives/hive_hard", (190, 215), "BOSS", [call(menu, "OpenBossMap")]))
boss_tag = boss_card.add(Node("Lock Tag", [rect((120, 170), (170, 70)), image("ui/panel_header", raycast=False)],
                              [text_node("Text", "Lv.28", (0, 2), (160, 64), 40, bold=True)], active=False))
extra_card = modes.add(mode_card("Crocodile", "hazards/croc_head", (220, 130), "CROC", None))
extra_card.active = False
boss_card.active = False
modes.comps.append({"type": "ModesScales", "modes": [normal_card, boss_card, extra_card]})

play = home.add(Node("Play", [rect((0, -330), (680, 180)), image("ui/button_green")],
                     [text_node("Text", TEXT0["_playnorTxt"], (0, 4), (650, 160), 50, bold=True)]))
play_label = play.find("Text")
play.comps.append(button([call(menu, "PlayNormalMode")], onPressed=[call(menu, "HolveBtnPlay", True)],
                         onReleased=[call(menu, "HolveBtnPlay", False)]))
hard = home.add(Node("Hard", [rect((0, -540), (540, 160)), image("ui/button_orange"),
                              button([call(menu, "OpenHardMap")])],
                     [text_node("Text", "HARD", (0, 4), (500, 140), 64, bold=True)], active=False))
hard_tag = hard.add(Node("Lock Tag", [rect((230, 70), (170, 70)), image("ui/panel_header", raycast=False)],
                         [text_node("Text", "Lv.20", (0, 2), (160, 64), 40, bold=True)], active=False))
maps_btn = home.add(round_button("Maps", "ui/star_on", (-400, -790)))
settings_btn = home.add(round_button("Settings", "ui/icon_settings", (400, -790)))

# --- map list
maps = safe.add(Node("Maps", [stretch()], active=False))
maps_header = maps.add(header([
    round_button("Back", "ui/icon_home", (-420, 0), size=140),
    icon("Star", "ui/star_on", (-40, 0), (96, 96)),
    text_node("Stars", "0/30", (150, 0), (260, 110), 60, bold=True, align=3),
]))
lack = maps.add(Node("Lack Star", [rect((400, -300), (110, 154), (0.5, 1)), image("ui/hand", raycast=False),
                                   {"type": "Animator", "defaultState": "Normal", "states": [
                                       {"name": "Normal", "tracks": [{"property": "alpha", "keys": [[0, 0]]}]},
                                       {"name": "LackOfStar", "loop": True, "tracks": [
                                           {"property": "alpha", "keys": [[0, 1]]},
                                           {"property": "position", "smooth": True,
                                            "keys": [[0, [400, -300]], [0.4, [400, -330]], [0.8, [400, -300]]]}]}]}]))
map_scroll = maps.add(Node("Scroll", [stretch((40, 40, 230, 40)), {"type": "RectMask"}]))
map_content = map_scroll.add(Node("Content", [rect((0, 0), (0, 0), (0, 1), (1, 1), (0.5, 1)),
                                              {"type": "VerticalLayoutGroup", "spacing": 36, "paddingTop": 20,
                                               "paddingBottom": 20, "childAlignment": 1,
                                               "childControlWidth": False, "fitContentHeight": True}]))
map_scroll.comps.append({"type": "ScrollRect", "content": map_content})
map_scroll.comps.append(image(color="#00000000"))

map_tile = templates.add(Node("Map Tile", [rect((0, 0), (900, 360)), image("ui/map_tile", raycast=False)]))
map_btn = map_tile.add(Node("Button", [stretch(), image(color="#00000001"), button(transition=2)]))
map_title = map_btn.add(text_node("Title", "1 - 10", (0, 90), (860, 130), 96, bold=True, color="#3d7a26"))
map_stars = map_btn.add(Node("Stars", [rect((0, -70), (500, 120))],
                             [icon("Star", "ui/star_on", (-110, 0), (110, 110)),
                              text_node("Text", "0/30", (70, 0), (240, 110), 68, bold=True, color="#3d7a26", align=3)]))
map_lock = map_tile.add(Node("Lock", [stretch(), image("ui/map_tile", "#48505acc")],
                             [icon("Lock", "ui/lock", (-200, -60), (100, 120)),
                              icon("Star", "ui/star_on", (-20, -60), (100, 100)),
                              text_node("Need", "10", (120, -60), (200, 110), 72, bold=True, align=3),
                              text_node("Title", "1 - 10", (0, 90), (860, 130), 96, bold=True, color="#e8ecf2")]))
map_tile.comps.append({"type": "Animator", "defaultState": "Normal", "states": [
    {"name": "Normal", "tracks": [{"property": "scale", "keys": [[0, 1]]}]},
    {"name": "LackStar", "loop": True, "tracks": [
        {"property": "scale", "smooth": True, "keys": [[0, 1], [0.35, 1.05], [0.7, 1]]}]}]})
map_tile.comps.append({"type": "UIMap", "btnMap": map_btn, "txtMapTitle": map_title,
                       "txtStarUnlock": map_lock.find("Need"), "txtCurrentStar": map_stars.find("Text"),
                       "animLackStar": map_tile, "goUnlock": map_lock, "pnlStar": map_stars})

# --- level list of one map
levels = safe.add(Node("Levels", [stretch()], active=False))
lv_header = levels.add(header([
    round_button("Back", "ui/icon_home", (-420, 0), size=140),
    text_node("Title", "关卡 1-10", (-40, 2), (500, 120), 60, bold=True),
    icon("Star", "ui/star_on", (300, 0), (80, 80)),
    text_node("Stars", "0/30", (420, 0), (170, 100), 48, bold=True, align=3),
]))


def bar(name, x, icon_sprite):
    b = Node(name, [rect((x, -290), (450, 60), (0.5, 1)), image("ui_demo/bar_bg", raycast=False)])
    b.add(Node("Fill", [rect((0, 0), (430, 42)), image("ui_demo/bar_fill", raycast=False, imageType=3,
                                                         fillMethod=0, fillOrigin=0, fillAmount=0)]))
    b.add(icon("Icon", icon_sprite, (-225, 4), (86, 86)))
    b.add(text_node("Text", "0/30", (10, 0), (300, 60), 40, bold=True))
    return b


star_bar = levels.add(bar("Star Bar", -255, "ui/star_on"))
unlock_bar = levels.add(bar("Unlock Bar", 255, "ui/lock"))
grid = levels.add(Node("Grid", [rect((0, -370), (880, 1400), (0.5, 1), pivot=(0.5, 1)),
                                {"type": "GridLayoutGroup", "cellSize": [440, 280], "spacing": [0, 0],
                                 "constraintCount": 2, "childAlignment": 1}]))

lv_tile = templates.add(Node("Level Tile", [rect((0, 0), (440, 280))]))
lines = {
    "Line 1": ((220, 20), (220, 26), "ui/line_on_1"),
    "Line 2": ((0, -120), (26, 80), "ui/line_on_2"),
    "Line 3": ((-220, 20), (220, 26), "ui/line_on_1"),
    "Line 4": ((0, -120), (26, 80), "ui/line_on_2"),
}
for n, (p, s, sp) in lines.items():
    lv_tile.add(Node(n, [rect(p, s), image(sp, raycast=False)]))
lv_btn = lv_tile.add(Node("Tile", [rect((0, 20), (230, 230)), image("ui/level_tile_open"), button()]))
lv_label = lv_btn.add(text_node("Text", "关卡 1", (0, 48), (220, 70), 38, bold=True))
lv_stars = [lv_btn.add(icon("Star %d" % i, "ui/star_off", (x, y), (64, 64)))
            for i, (x, y) in enumerate([(-64, -42), (0, -30), (64, -42)])]
lv_lock = lv_tile.add(Node("Lock", [rect((0, 20), (230, 230)), image("ui/level_tile_locked")],
                           [icon("Lock", "ui/lock", (0, 0), (96, 115))]))
lv_tile.comps.append({"type": "UILevel", "stars": lv_stars, "icStarOpen": "ui/star_on", "icStarClose": "ui/star_off",
                      "icLineOn1": "ui/line_on_1", "icLineOn2": "ui/line_on_2", "icLineOff1": "ui/line_off_1",
                      "icLineOff2": "ui/line_off_2", "line1": lv_tile.find("Line 1"), "line2": lv_tile.find("Line 2"),
                      "line3": lv_tile.find("Line 3"), "line4": lv_tile.find("Line 4"), "goUnlock": lv_lock,
                      "btnSelectLevel": lv_btn, "txtLevel": lv_label, "engFont": "eng", "otherFont": "other",
                      "viFont": "vi"})

levels.comps.append({"type": "UISelectLevel", "levelParent": grid, "levelPrefab": lv_tile, "uiBack": maps,
                     "btnBack": lv_header.find("Back"), "imgStarFill": star_bar.find("Fill"),
                     "imgUnlockFill": unlock_bar.find("Fill"), "txtTotalStar": lv_header.find("Stars"),
                     "txtTotalStarInMap": star_bar.find("Text"), "txtUnlock": unlock_bar.find("Text"),
                     "txtLevel": lv_header.find("Title"), "engFont": "eng", "otherFont": "other", "viFont": "vi"})
maps.comps.append({"type": "UISelectMap", "mapParent": map_content, "mapPrefab": map_tile, "uiBack": home,
                   "uiSelectLevel": levels, "btnBack": maps_header.find("Back"),
                   "txtCurrentStar": maps_header.find("Stars")})


# --- hard and boss grids
def mode_grid(name, kind, title_sprite, title_size, title_text):
    panel = safe.add(Node(name, [stretch()], active=False))
    hd = panel.add(header([
        round_button("Back", "ui/icon_home", (-420, 0), size=140),
        icon("Picture", title_sprite, (-150, 6), title_size),
        text_node("Title", title_text, (110, 2), (380, 120), 72, bold=True),
    ]))
    scroll = panel.add(Node("Scroll", [stretch((40, 40, 230, 40)), {"type": "RectMask"}]))
    content = scroll.add(Node("Content", [rect((0, 0), (0, 0), (0, 1), (1, 1), (0.5, 1)),
                                          {"type": "GridLayoutGroup", "cellSize": [250, 260], "spacing": [0, 10],
                                           "constraintCount": 4, "childAlignment": 1, "paddingTop": 20,
                                           "fitContentHeight": True}]))
    scroll.comps.append({"type": "ScrollRect", "content": content})
    scroll.comps.append(image(color="#00000000"))
    tile = templates.add(Node(name + " Tile", [rect((0, 0), (250, 260))]))
    status = tile.add(Node("Status", [rect((0, 0), (220, 220)), image("ui/level_tile_open"), button()]))
    txt = status.add(text_node("Text", "1", (0, 6), (200, 150), 96, bold=True))
    tick = status.add(icon("Tick", "ui/check", (72, -72), (96, 96)))
    tick.active = False
    tile.comps.append({"type": kind, "StatusLevel": status,
                       "status": ["ui/level_tile_locked", "ui/level_tile_open", "ui/level_tile_passed"],
                       "passTick": tick, "btnSelectLevel": status, "txtLevel": txt})
    return panel, content, tile, hd


hard_grid, hard_content, hard_tile, hard_hd = mode_grid("Hard Grid", "UIHardLevel", "hives/hive_hard", (110, 125), "HARD")
boss_grid, boss_content, boss_tile, boss_hd = mode_grid("Boss Grid", "UIBossLevel", "hives/hive_hard", (110, 125), "BOSS")
hard_grid.comps.append({"type": "UISelectHardLevel", "levelParent": hard_content, "levelPrefab": hard_tile,
                        "uiBack": home, "btnBack": hard_hd.find("Back")})
boss_grid.comps.append({"type": "UISelectBossLevel", "levelParent": boss_content, "levelPrefab": boss_tile,
                        "uiBack": home, "btnBack": boss_hd.find("Back")})

# --- settings
settings = safe.add(dim("Settings", []))
s_panel = settings.add(Node("Panel", [rect((0, 0), (920, 1180)), image("ui/panel")]))
s_title = s_panel.add(Node("Header", [rect((0, 560), (640, 130)), image("ui/panel_header", raycast=False)],
                           [text_node("Text", TEXT0["_settingTxt"], (0, 4), (600, 120), 64, bold=True)]))


def switch_row(name, y, text, sprite):
    row = s_panel.add(Node(name, [rect((0, y), (820, 170))]))
    row.add(text_node("Label", text, (-190, 0), (440, 150), 60, color=DARK, bold=True, align=3))
    btn = row.add(Node("Switch", [rect((300, 0), (160, 160)), image("ui/button_round"), button()]))
    on = btn.add(icon("On", sprite, (0, 4), (100, 100)))
    off = btn.add(Node("Off", [rect((0, 4), (100, 100)), image(sprite, "#8a8a8a", raycast=False)],
                       [icon("Cross", "ui/cross", (26, -26), (70, 70))], active=False))
    return row, btn, on, off


music_row, music_btn, music_on, music_off = switch_row("Music", 330, TEXT0["_musicTxt"], "ui/icon_music")
sound_row, sound_btn, sound_on, sound_off = switch_row("Sound", 130, TEXT0["_soundTxt"], "ui/icon_sound")
lang_row = s_panel.add(Node("Language", [rect((0, -70), (820, 170))]))
lang_label = lang_row.add(text_node("Label", TEXT0["_languageTxt"], (-250, 0), (320, 150), 56, color=DARK,
                                    bold=True, align=3))
dropdown = lang_row.add(Node("Dropdown", [rect((170, 0), (480, 120)), image("ui/button_blue")]))
caption = dropdown.add(text_node("Caption", LANGUAGES[0], (0, 2), (450, 110), 42, bold=True))
dropdown.comps.append({"type": "Dropdown", "options": LANGUAGES, "value": 0, "captionText": caption,
                       "itemHeight": 96, "itemFontSize": 44, "listSprite": "ui/panel",
                       "onValueChanged": [call(menu, "OnChangeLanguage")]})
hide_ui = s_panel.add(Node("Hide UI", [rect((0, -260), (440, 110)), image("ui/button_grey"),
                                       button([call(menu, "ToggleHideUI")])],
                           [text_node("Text", "HideUI:OFF", (0, 2), (420, 100), 44, bold=True)]))
s_back = s_panel.add(Node("Back", [rect((0, -450), (380, 150)), image("ui/button_green"), button()],
                          [icon("Icon", "ui/icon_home", (0, 4), (96, 96))]))
settings.comps.append({"type": "UISetting", "btnMusic": music_btn, "btnSound": sound_btn, "btnBack": s_back,
                       "icSoundOn": sound_on, "icSoundOff": sound_off, "icMusicOn": music_on,
                       "icMusicOff": music_off, "uiGameplay": home})


# --- the two popups of the hard and boss modes
def popup(name, body):
    p = safe.add(dim(name, [], extra=[{"type": "PopupSwitch"}]))
    panel = p.add(Node("Panel", [rect((0, 0), (900, 760)), image("ui/panel")]))
    holder = panel.add(Node("Title", [rect((0, 250), (300, 220))]))
    holder.add(Node("Image", [rect((0, 0), (150, 170)), image("hives/hive_hard", raycast=False)]))
    for child in body:
        panel.add(child)
    panel.add(Node("OK", [rect((0, -275), (360, 150)), image("ui/button_green"), button([call(p, "Hide")])],
                   [icon("Icon", "ui/check", (0, 4), (100, 100))]))
    return p, panel


check_pop, check_panel = popup("Hard Check", [
    text_node("Text", TEXT0["_hardCheckUnlockTxt"], (0, -10), (800, 260), 56, color=DARK, bold=True)])
lock_pop, lock_panel = popup("Hard Lock", [
    text_node("Text 1", TEXT0["_hardUnlockTxt1"], (0, 60), (820, 140), 48, color=DARK, bold=True),
    text_node("Level", "关卡 20", (0, -50), (820, 100), 80, color="#e8702a", bold=True),
    text_node("Text 2", TEXT0["_hardUnlockTxt2"], (0, -145), (820, 80), 40, color="#7a6a58")])

home.comps.append({"type": "UIGameplay", "btnSelectMap": maps_btn, "btnSkin": skins, "btnPlay": normal_card,
                   "btnSettings": settings_btn, "uiSelectMap": maps, "uiSettings": settings})

menu.comps = [
    {"type": "MainMenu", "golds": [gold.find("Text")], "UIMenu": home, "UIMap": maps, "UIHardMap": hard_grid,
     "UIBossMap": boss_grid, "hideUI": hide_ui, "hintShoping": skin_hint, "hardMap": hard_grid,
     "hardmodeBtn": hard, "bossModeBtn": boss_card, "hardLevelReq": hard_tag, "bossLevelReq": boss_tag,
     "popHardCheck": check_pop, "popHardLock": lock_pop, "buttonTxtHard": play_label,
     "levelReqUnlock": lock_panel.find("Level"), "buttonHard": hard, "buttonBoss": boss_card,
     "TitlePanelMode": [check_panel.find("Title/Image"), lock_panel.find("Title/Image")],
     "modeImages": ["hives/hive_hard", "bees/king_body", "hazards/croc_head"],
     "mapSelect": maps, "animlackStar": lack, "langchoice": dropdown, "mainLang": menu,
     "modesPlay": [normal_card, boss_card, extra_card], "checkMode": modes},
    {"type": "LanguageManager", "engFont": "eng", "otherFont": "other", "viFont": "vi", "mainScreen": {
        "_settingTxt": s_title.find("Text"), "_musicTxt": music_row.find("Label"),
        "_soundTxt": sound_row.find("Label"), "_languageTxt": lang_label,
        "_hardCheckUnlockTxt": check_panel.find("Text"), "_playnorTxt": play_label,
        "_normModeTxt": normal_card.find("Ribbon/Text"), "_hardUnlockTxt1": lock_panel.find("Text 1"),
        "_hardUnlockTxt2": lock_panel.find("Text 2"), "_levelHardTxt": hard.find("Text")}},
]

background = Node("Background", [{"type": "SpriteRenderer", "sprite": "scenery/background",
                                  "sortingLayerName": "Background"}])
background.comps.append({"type": "BGScaler", "tr": background, "sp": background})
camera = Node("Main Camera", [{"type": "Camera", "orthographicSize": 10, "backgroundColor": "#8fd3f4"}])

scene = {
    "settings": {"sortingLayers": ["Background", "Default", "Foreground"]},
    "objects": [dump(n) for n in (camera, background, menu, canvas)],
}
with open(OUT, "w", encoding="utf-8") as f:
    json.dump(scene, f, ensure_ascii=False, indent=2)
    f.write("\n")
print("wrote", os.path.normpath(OUT))
