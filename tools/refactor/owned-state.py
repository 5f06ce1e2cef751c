#!/usr/bin/env python3
"""Rewrites uses of the game's former static fields into their accessor calls.

The services' fields became state owned by the Game, reached through static functions of the
same names: `Data::money = 5` is now `Data::money() = 5`, `Needs::energyValue` is
`Needs::energyValue()`, `Match3::itemsRemaining` is `Match3::itemsRemaining()`. Run it on code
written against the old fields (a branch made before the change) to bring it over:

    python3 tools/refactor/owned-state.py                 # game/ tests/ bench/ fuzz/ tools/ app/
    python3 tools/refactor/owned-state.py path/to/file.cpp other/folder

It only rewrites a qualified name that is not already called (`Data::money(` is left alone), so
running it twice changes nothing. Left for the compiler to point at: the address of a field
(`&Data::money`, which may mean the accessor itself), a hook called the old way
(`OutsideLinks::gate(pass)` is now `OutsideLinks::gate()(pass)`), and a field named without its
class inside its own service (`money = 0;` in Data.cpp). A pointer or reference kept into a
field (a test's table of `&Needs::hungerUI()`) points into the state of the game in use when it
was taken: take it once that game is made.
"""
import re
import sys
from pathlib import Path

# The class (as code names it) and its former static fields, now accessor functions.
FIELDS = {
    "Data": """currentCharacterLevel XP money diamonds currentScreen currentMinigame currentMinigameNR
        itemsPositionArray bodyItemsArray bodyPriceArray bodyLockedArray headItemsArray
        decoPositionArray decoLockedArray decoPriceArray committedItems committedDeco
        foodQuantityArray foodPricesArray foodPercentageArray gymStatus currentMatchLevel
        actualMatchLevel goalCounterMatch3 boosterArray firstTimeBoosterArray match3FirstTime
        highscores score coins bombChance waveChance minDelay maxDelay flowerFirstTime quality
        notificationsStatus vibrationStatus rateChoice baby_array playingFirstTime currentDay
        rewardClaimed charName facebookLink adAppId adRewardedUnitId""",
    "Needs": """energyValue hungerValue poopValue happinessValue hairValue _root video savedTime isSleeping
        sleepCounter nrOfMeals cleanType needsTimer sleepTimer energyUI hungerUI poopUI happinessUI
        hairUI sleepTimerUI rewardVideo onVideoWake""",
    "Sounds": "musicVolume effectsVolume currentSC snorSC currentSCVolume",
    "MusicButton": "onVolumesChanged",
    "GeneralProperties": "soundPlayer",
    "PausableGame": "openMenu",
    "OutsideLinks": "gate gateOn",
    "RatePanel": "storePage",
    "ConsentBar": "privacyPage privacyPageIsOwn fetchTimeout",
    "Mobile": "listAddress timeout",
    "Match3": "itemsRemaining",
    "GrownUpsOptions": "links limitMinutes gentle linksTurnedOn",
    "GrownUpsCorner": "restartGame",
    "Profiles": "switchTo",
}

SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".inl"}
DEFAULT_ROOTS = ["game", "tests", "bench", "fuzz", "tools", "app"]


def patterns():
    for cls, names in FIELDS.items():
        alternatives = "|".join(sorted(names.split(), key=len, reverse=True))
        # `Data::money` (also `game::Data::money`) not followed by a call, nor after `&`.
        yield re.compile(rf"(?<![&\w:])((?:game::)?{cls}::)({alternatives})\b(?!\s*\()")


def convert(text):
    for p in patterns():
        text = p.sub(r"\1\2()", text)
    return text


def files(args):
    roots = [Path(a) for a in args] or [Path(r) for r in DEFAULT_ROOTS if Path(r).exists()]
    for root in roots:
        if root.is_file():
            yield root
        else:
            yield from (f for f in sorted(root.rglob("*")) if f.is_file() and f.suffix in SOURCE_SUFFIXES)


def main(argv):
    changed = 0
    for f in files(argv[1:]):
        old = f.read_text(encoding="utf-8")
        new = convert(old)
        if new != old:
            f.write_text(new, encoding="utf-8")
            changed += 1
            print(f"rewrote {f}")
    print(f"{changed} file(s) changed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
