#!/usr/bin/env python3
"""The game in each of its other languages in the real program under a virtual display.

For Polish and German, the language chosen in the settings as the options panel
saves it: the main menu, the options panel, the mage's first talk, the stage
screen, the water spirit's talk and the summary of a won level are captured and
kept for looking at. The run checks that the game reports nothing missing and
that each screen came up (the talk's parchment, the summary's banner). Last, in
English, the language button on the options panel chooses Polish for the next
start, says so in Polish, and the settings keep it.

    xvfb-run -a -s "-screen 0 1366x768x24" language_window_test.py GAME [--shots DIR]

Needs xdotool and ImageMagick's import, as the story's window test does.
"""

import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_window_test import (BOTTOM_BAND, BOTTOM_BUTTON, PLAYER_FOLDER, TOP_BAND,  # noqa: E402
                               TOP_BUTTON, Failure, banner_in, close_talk, run_window_test,
                               wait_for)
from story_window_test import flow_codes, press_until  # noqa: E402

LANGUAGES = ("pl", "de")
SETTINGS_BUTTON = (512, 470)  # the main menu's second button
LANGUAGE_BUTTON = (615, 566)  # the options panel's language row


def write_player(game, code):
    """A player at the very start, tips off, and the settings naming the language."""
    data = os.path.join(game.user_folder(), "Data")
    profiles = os.path.join(game.user_folder(), "Profiles")
    folder = os.path.join(profiles, PLAYER_FOLDER)
    os.makedirs(data, exist_ok=True)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(data, "settings.txt"), "w") as f:
        f.write("settings {\n\tfullscreen = 0\n\tcustomMouse = 1\n\tratio = 0\n"
                f"\tsoundVolume = 0\n\tmusicVolume = 0\n\tlanguage = \"{code}\"\n}}\n")
    with open(os.path.join(profiles, "profiles.dat"), "w") as f:
        f.write(f'profiles {{\n\tprofile1 = "{PLAYER_FOLDER}"\n\tactProfile = 1\n\ti = 1\n}}\n')
    with open(os.path.join(folder, "profile.dat"), "w") as f:
        f.write('profile {\n\tdata {\n\t\tname = "PLAYER"\n\t\tlevel = 1\n\t\tstage = 0\n'
                '\t\tactScreen = 0\n\t\thighestLevel = 1\n\t\tisTutorial = 0\n'
                '\t\tmusicNumber = 1\n\t}\n}\n')


def require_language(game, code):
    """The game names the language it speaks when it takes it (the last named is
    the one spoken): a choice it ignored would still draw every screen, in English."""
    spoken = re.findall(r"^Language: (\S+)", game.output(), re.MULTILINE)
    if spoken[-1:] != [code]:
        raise Failure(f"{code}: the game speaks {spoken[-1] if spoken else 'no language'}, not {code}")


def visit(game, code):
    write_player(game, code)
    game.start()
    wait_for("the main menu", lambda: flow_codes(game)[-1:] == [1], 20)
    require_language(game, code)
    time.sleep(6)  # the buttons fly in
    game.shot(f"{code}-1-main-menu")
    game.click(*SETTINGS_BUTTON)
    time.sleep(2.5)
    game.shot(f"{code}-2-options")
    game.key("Escape")
    time.sleep(2)
    press_until(game, "the story", 8)
    close_talk(game, f"{code}-3-talk", TOP_BAND, TOP_BUTTON, 30)
    close_talk(game, f"{code}-3-talk-2", TOP_BAND, TOP_BUTTON, 10)
    wait_for("the stage screen", lambda: flow_codes(game)[-1:] == [4], 10)
    time.sleep(2)
    game.shot(f"{code}-4-stage-screen")
    press_until(game, "the first level", 2)
    close_talk(game, f"{code}-5-water-spirit", BOTTOM_BAND, BOTTOM_BUTTON, 10)
    wait_for("play", lambda: "Level play begins" in game.output(), 20)
    time.sleep(1)
    # A key pressed while a tip shows only sends the tip away: W again until it wins.
    def win():
        game.key("w")
        time.sleep(1.5)
        return banner_in(game.shot(f"{code}-6-summary"))
    wait_for("the summary", win, 20)
    time.sleep(1)
    game.shot(f"{code}-6-summary")
    game.alt_f4()
    output = game.output()
    for problem in ("Missing", "missing", "Couldn't", "BEYOND TEXT", "Napotkano", "NOT FOUND"):
        if problem in output:
            at = output.index(problem)
            raise Failure(f"{code}: reported {output[max(0, at - 80):at + 160]!r}")


def choose(game):
    """In English, a click on the language button names Polish for the next start
    and says so below in Polish; the settings keep the choice."""
    write_player(game, "en")
    game.start()
    wait_for("the main menu", lambda: flow_codes(game)[-1:] == [1], 20)
    time.sleep(6)
    game.click(*SETTINGS_BUTTON)
    time.sleep(2.5)
    game.click(*LANGUAGE_BUTTON)
    time.sleep(1)
    game.shot("en-2-options-choosing-polish")
    game.key("Escape")
    time.sleep(2)
    game.alt_f4()
    with open(os.path.join(game.user_folder(), "Data", "settings.txt")) as f:
        if 'language = "pl"' not in f.read():
            raise Failure("the language chosen on the panel was not saved")
    game.start()
    wait_for("the main menu", lambda: flow_codes(game)[-1:] == [1], 20)
    require_language(game, "pl")
    game.alt_f4()


def main():
    def body(game, program, work):
        for language in LANGUAGES:
            shutil.rmtree(game.user_folder(), ignore_errors=True)
            visit(game, language)
        shutil.rmtree(game.user_folder(), ignore_errors=True)
        choose(game)

    return run_window_test(__doc__, "language-window-", body, own_program=True)


if __name__ == "__main__":
    sys.exit(main())
