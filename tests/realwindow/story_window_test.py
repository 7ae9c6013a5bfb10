#!/usr/bin/env python3
"""The campaign's story in the real program under a virtual display.

Three runs of the game, each with a player written beforehand:
1. a player with nothing to go on with presses Play: the opening plays (portal,
   fireball, mage), its two talks are closed with their button, the first rune
   flies up, the stage screen opens, and the first level opens with the water
   spirit's talk;
2. a player on level 20 of the first stage wins it (the developer key W), goes
   on from the summary, closes the water spirit's talk on the stage screen, and
   the story sends the water rune home and raises the air rune: the stage
   screen opens on the second stage;
3. the same on the fourth stage: the closing plays (runes into the cauldron,
   the mage's farewell talk, the portal), the farewell text shows, the credits
   roll and a click brings the main menu.
Screenshots along the way are checked for the talk box and the credits' text
and kept for looking at; the saved profiles are checked at the end of each run.

    xvfb-run -a -s "-screen 0 1366x768x24" story_window_test.py GAME [--shots DIR]

The program is copied into the test's work folder beside a link to its data
folder and a "cheats.txt", so the developer keys work without touching the
build folder. Needs xdotool and ImageMagick's import.
"""

import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_window_test import (BOTTOM_BAND, BOTTOM_BUTTON, PLAYER_FOLDER, TOP_BAND,  # noqa: E402
                               TOP_BUTTON, Failure, close_talk, run_window_test, wait_for)

def write_player(game, stage, level, won, act_screen):
    """The PLAYER profile: `won` is a list of (stage, level) won."""
    profiles = os.path.join(game.user_folder(), "Profiles")
    folder = os.path.join(profiles, PLAYER_FOLDER)
    os.makedirs(folder, exist_ok=True)
    data = os.path.join(game.user_folder(), "Data")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "settings.txt"), "w") as f:
        f.write("settings {\n\tfullscreen = 0\n\tcustomMouse = 1\n\tratio = 0\n"
                "\tsoundVolume = 0\n\tmusicVolume = 0\n}\n")
    with open(os.path.join(profiles, "profiles.dat"), "w") as f:
        f.write(f'profiles {{\n\tprofile1 = "{PLAYER_FOLDER}"\n\tactProfile = 1\n\ti = 1\n}}\n')
    records = "".join(f'\t\tlevel{k + 1} = "{s}|{lv}|1|60000|0|0|1"\n' for k, (s, lv) in enumerate(won))
    with open(os.path.join(folder, "profile.dat"), "w") as f:
        f.write('profile {\n\tdata {\n\t\tname = "PLAYER"\n'
                f'\t\tlevel = {level}\n\t\tstage = {stage}\n\t\tactScreen = {act_screen}\n'
                f'\t\thighestLevel = {level}\n\t\tisTutorial = 0\n\t\tmusicNumber = 1\n\t}}\n'
                f'\tlevels {{\n\t\ti = {len(won)}\n{records}\t}}\n}}\n')
    level_copy = os.path.join(folder, "level.txt")
    if os.path.exists(level_copy):
        os.remove(level_copy)


def saved_profile(game):
    with open(os.path.join(game.user_folder(), "Profiles", PLAYER_FOLDER, "profile.dat"),
              encoding="latin-1") as f:
        return f.read()


def flow_codes(game):
    return [int(v) for v in re.findall(r"where = (\d+)", game.output())]


def press_until(game, what, code):
    """Presses Enter (the first button of each screen) until the flow reaches code."""
    for _ in range(10):
        game.key("Return")
        try:
            wait_for(what, lambda: code in flow_codes(game), 3)
            return
        except Failure:
            continue
    raise Failure(f"no {what} after 10 presses of Enter")


def opening(game):
    write_player(game, 0, 1, [], 0)
    game.start()
    press_until(game, "the story", 8)  # Play: nothing to go on with, so a new campaign
    time.sleep(7)
    game.shot("1-portal")
    time.sleep(5)
    game.shot("2-fireball")
    close_talk(game, "3-talk-1", TOP_BAND, TOP_BUTTON, 25)
    close_talk(game, "4-talk-2", TOP_BAND, TOP_BUTTON, 10)
    wait_for("the stage screen", lambda: flow_codes(game)[-1:] == [4], 10)
    time.sleep(2)
    game.shot("5-stage-screen")
    press_until(game, "the first level", 2)
    close_talk(game, "5-water-spirit", BOTTOM_BAND, BOTTOM_BUTTON, 10)
    game.alt_f4()


def finish_stage(game, stage, shots):
    """Wins level 20 of the stage and goes on from the summary."""
    won = [(s, lv) for s in range(stage) for lv in range(1, 21)]
    won += [(stage, lv) for lv in range(1, 20)]
    write_player(game, stage, 20, won, 8)
    game.start()
    press_until(game, "level 20", 2)  # menu, continue panel, stage screen
    # The developer key wins only once play has begun.
    wait_for("play on level 20", lambda: "Level play begins" in game.output(), 20)
    game.key("w")
    time.sleep(7)
    game.shot(f"{shots}-summary")
    game.key("Return")  # next
    close_talk(game, f"{shots}-spirit-talk", BOTTOM_BAND, BOTTOM_BUTTON, 30)
    wait_for("the story", lambda: 8 in flow_codes(game), 20)
    time.sleep(1.5)
    game.shot(f"{shots}-rune-home")


def transition(game):
    finish_stage(game, 0, "6")
    wait_for("the next stage", lambda: flow_codes(game)[-1:] == [4], 15)
    time.sleep(2)
    game.shot("7-second-stage")
    game.alt_f4()
    if not re.search(r"\bstage = 1\b", saved_profile(game)):
        raise Failure("the player did not move on to the second stage")


def closing(game):
    finish_stage(game, 3, "8")
    close_talk(game, "9-farewell-talk", TOP_BAND, TOP_BUTTON, 25)
    time.sleep(6)
    game.shot("10-portal-closing")
    wait_for("the credits", lambda: 5 in flow_codes(game), 30)
    time.sleep(8)
    picture = game.shot("11-credits")
    if picture.count((247, 239, 217), 100, 0, 924, 768, tolerance=30) < 200:
        raise Failure("no credits text on the screen")
    game.click(512, 400)
    wait_for("the main menu", lambda: flow_codes(game)[-1:] == [1], 10)
    time.sleep(2)
    game.shot("12-menu")
    game.alt_f4()
    if not re.search(r"\bstage = 4\b", saved_profile(game)):
        raise Failure("the finished campaign was not saved as finished")


def main():
    def body(game, program, work):
        for part in (opening, transition, closing):
            shutil.rmtree(game.user_folder(), ignore_errors=True)
            part(game)

    return run_window_test(__doc__, "story-window-", body, own_program=True)


if __name__ == "__main__":
    sys.exit(main())
