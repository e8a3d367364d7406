#!/usr/bin/env python3
"""Writes the settings panel and rate-us popup templates (assets/templates/ui/SettingsPanel.json and
RateUsPopup.json) for a 1080x1920 portrait canvas. Edit the layout here, run it, commit its output.

Every button tints while pressed (its Button's pressed colour) and pulses the phone
(VibroResponseBtn); labels and decorations take no touches, so a press lands on the button."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "templates" / "ui"

GOLD = "#F2B33D"
GREY = "#5A5F6B"
PANEL = "#1B2133E6"
BUTTON = "#2E3A59"
WHITE = "#FFFFFF"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}
    return {"type": "RectTransform", "_anchorMin": list(anchor), "_anchorMax": list(anchor),
            "_pivot": list(pivot), "_anchoredPosition": list(pos), "_sizeDelta": list(size)}


def image(color, touch=False):
    return {"type": "Image", "_color": color, "_raycastTarget": touch}


def label(name, text, size, color=WHITE):
    return {"name": name, "components": [rect(stretch=True),
            {"type": "Text", "_text": text, "_fontSize": size, "_color": color, "_raycastTarget": False}]}


def button(color=BUTTON):
    return [image(color, touch=True),
            {"type": "Button", "_pressedColor": [0.7, 0.7, 0.7, 1], "_disabledColor": [0.6, 0.6, 0.6, 0.6]},
            {"type": "VibroResponseBtn"}]


def star_shape(name, color, active):
    # Two squares, one turned 45 degrees: an eight-pointed star without a glyph or texture.
    square = lambda n, turn: {"name": n, "rotation": [0, 0, turn],
                              "components": [rect(size=(92, 92)), image(color)]}
    return {"name": name, "active": active, "components": [rect(stretch=True)],
            "children": [square("A", 0), square("B", 45)]}


def toggle(name, path, text, y):
    return {"name": name, "components": [rect(anchor=(0.5, 1), pos=(0, y), size=(200, 130))] + button() + [
                {"type": "DisabledStateBtn", "_offState": path + "/Off", "_button": path}],
            "children": [
                label("Label", text, 40),
                {"name": "Off", "active": False, "components": [rect(stretch=True), image("#0A0C14B3")],
                 "children": [
                     {"name": "Strike", "rotation": [0, 0, -30],
                      "components": [rect(size=(210, 10)), image("#E0473D")]},
                     {"name": "Label", "components": [
                         rect(anchor=(0.5, 0), pos=(0, 6), size=(200, 40), pivot=(0.5, 0)),
                         {"type": "Text", "_text": "OFF", "_fontSize": 30, "_color": "#E0473D",
                          "_raycastTarget": False}]}]}]}


def settings_panel():
    panel = "Panel"
    return {"root": {
        "name": "Settings",
        # Top left of the lobby, across from the coin counter.
        "components": [rect(anchor=(0, 1), pos=(40, -40), size=(200, 130), pivot=(0, 1)),
                       {"type": "SettingsPanel", "_panelSize": 540, "_panelSizeNoRateUs": 390,
                        "_closePanelSize": 0, "_root": panel, "_settingsBtn": "Button",
                        "_settingsBg": panel + "/Background",
                        "_soundButtonTrm": panel + "/Sound", "_soundBtn": panel + "/Sound",
                        "_vibroButtonTrm": panel + "/Vibration", "_vibroBtn": panel + "/Vibration",
                        "_rateUsBtn": panel + "/RateUs"}],
        "children": [
            {"name": panel, "components": [rect(stretch=True)], "children": [
                {"name": "Background", "components": [
                    rect(anchor=(0.5, 0.5), pos=(0, 0), size=(230, 0), pivot=(0.5, 1)), image(PANEL)]},
                toggle("Sound", panel + "/Sound", "Sound", -215),
                toggle("Vibration", panel + "/Vibration", "Vibrate", -365),
                {"name": "RateUs", "components": [rect(anchor=(0.5, 1), pos=(0, -515), size=(200, 130))]
                 + button(GOLD), "children": [label("Label", "Rate us", 40, "#1B2133")]}]},
            # Drawn after the panel so it stays on top of the unfolding background.
            {"name": "Button", "components": [rect(stretch=True)] + button(),
             "children": [label("Label", "Settings", 38)]}]}}


def rate_us_popup():
    popup = "Popup"
    window = popup + "/Window"
    stars = [window + "/Stars/Star%d" % (i + 1) for i in range(5)]
    star_objects = []
    for i, path in enumerate(stars):
        star_objects.append({"name": "Star%d" % (i + 1),
                             "components": [rect(pos=(-320 + 160 * i, 0), size=(150, 150)),
                                            image("#FFFFFF00", touch=True),
                                            {"type": "Button", "_pressedColor": [0.7, 0.7, 0.7, 1]},
                                            {"type": "VibroResponseBtn"},
                                            {"type": "StarButton", "_enabledGO": path + "/Lit",
                                             "_disabledGO": path + "/Unlit", "_button": path}],
                             "children": [star_shape("Unlit", GREY, True), star_shape("Lit", GOLD, False)]})
    return {"root": {
        "name": "RateUs",
        "components": [rect(stretch=True),
                       {"type": "RateUsScreen", "_root": popup, "_cg": popup,
                        "_rateBtn": window + "/Rate", "_rateBtnTrm": window + "/Rate",
                        "_rateText": window + "/Rate/Label",
                        "_cancelBtn": window + "/NoThanks", "_noThanksTrm": window + "/NoThanks",
                        "_starButtons": stars,
                        # The store page; the application identifier is added to it.
                        "_storePageUrl": "market://details?id="}],
        "children": [
            {"name": popup, "active": False,
             # The dimmed backdrop takes every touch, so nothing behind the popup is pressed.
             "components": [rect(stretch=True), {"type": "CanvasGroup"}, image("#000000A6", touch=True)],
             "children": [
                 {"name": "Window", "components": [rect(size=(920, 940)), image("#1B2133")], "children": [
                     {"name": "Title", "components": [
                         rect(anchor=(0.5, 1), pos=(0, -70), size=(860, 90), pivot=(0.5, 1)),
                         {"type": "Text", "_text": "Enjoying Soul Hands?", "_fontSize": 64, "_color": GOLD,
                          "_raycastTarget": False}]},
                     {"name": "Subtitle", "components": [
                         rect(anchor=(0.5, 1), pos=(0, -180), size=(860, 120), pivot=(0.5, 1)),
                         {"type": "Text", "_text": "Tap a star to rate the game", "_fontSize": 44,
                          "_color": WHITE, "_raycastTarget": False, "_wrap": True}]},
                     {"name": "Stars", "components": [rect(pos=(0, 60), size=(800, 160))],
                      "children": star_objects},
                     {"name": "Rate", "components": [rect(pos=(0, -170), size=(560, 140))] + button("#3FA34D"),
                      "children": [label("Label", "RATE", 60)]},
                     {"name": "NoThanks", "components": [rect(pos=(0, -340), size=(440, 110))] + button(GREY),
                      "children": [label("Label", "No, thanks", 44)]}]}]}]}}


def write(name, data):
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / name).write_text(json.dumps(data, indent=1) + "\n")


if __name__ == "__main__":
    write("SettingsPanel.json", settings_panel())
    write("RateUsPopup.json", rate_us_popup())
