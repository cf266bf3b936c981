#!/usr/bin/env python3
"""Plays damaged copies of the sample game and counts what goes wrong.

Each case changes one int32 value of one game file (through the record
classes, by play_mutator) to an extreme value, then runs the sanitizer build
of the player headless on that copy, in one of the three stages:
- stage 1: a new game (or, for a changed save, a continue from it) through the
  camp's equipment, shop and item lists, a save, the world map, the first
  stage's start and one battle;
- stage 2 and 3: a continue from a save made at a later point (the stages
  before cleared, the walker next to the stage), the sortie, the stage-start
  event, the placement and a few turns with the enemies moving.
A changed stage file is played in its own stage, a changed save in stage 1,
every other file in any of the three. Then a second run continues from save 1,
and the saves must load.

Findings: crash, sanitizer report, hang, index error ("Vector外参照") in the
report, an exit other than the frame limit (or the game's own end after the last
stage's clear or a game over) or a start refused with the changed file's own
load-failure message, a save the program's own load refuses.
"""
import argparse
import collections
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
INDEX_ERROR = "Vector外参照".encode("shift_jis")
LOAD_FAILED = " のロードに失敗".encode("shift_jis")
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer")
FILE_PATHS = {
    "System": "data\\database\\System.dat", "Land": "data\\database\\Land.dat",
    "Skill": "data\\database\\Skill.dat", "Item": "data\\database\\Item.dat",
    "Class": "data\\database\\Class.dat", "Friend": "data\\database\\Friend.dat",
    "Enemy": "data\\database\\Enemy.dat", "WorldMap": "data\\database\\WorldMap.dat",
    "StartEvent": "data\\database\\StartEvent.dat", "Stage1": "data\\stage\\Stage1.stg_000",
    "Stage2": "data\\stage\\Stage2.stg_000", "Stage3": "data\\stage\\Stage3.stg_000",
    "Save": "user_data\\SaveData01.dat",
}
LARGE = 2147483647
INT_MIN = -2147483648
PLAY_FRAMES = 1330       # to the end of the first battle and back on the stage
LATER_FRAMES = {2: 1250, 3: 1000}  # to the allies' fourth (stage 2) or third (stage 3) turn
CONTINUE_FRAMES = 120    # title, load list, slot 1, the camp
# The stage a file's cases play in: a stage file its own, the save stage 1, others any.
OWN_STAGE = {"Stage1": 1, "Stage2": 2, "Stage3": 3, "Save": 1}


def read_script(name):
    """Key presses of a script file: lines '<poll> <key>' (comments with #)."""
    presses = []
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].split()
            if line:
                presses.append((int(line[0]), line[1]))
    return presses


def key_script(presses, shift=0):
    return "".join(f"{p + shift} down {k}\n{p + shift + 1} up {k}\n" for p, k in presses)


class Harness:
    def __init__(self, args):
        self.build = os.path.abspath(args.build)
        self.player = os.path.join(self.build, "quillfen")
        self.mutator = os.path.join(self.build, "fuzz", "play", "play_mutator")
        self.out = os.path.abspath(args.out)
        self.limit = args.time_limit
        self.keep = args.keep
        self.seed = args.seed
        title_new = [(30, "Z")]
        title_continue = [(30, "Down"), (40, "Z"), (50, "Z")]
        play = read_script("camp_to_battle.keys")
        # The camp menu opens at poll 51 after a new game, at 71 after a continue.
        self.new_game = key_script(title_new) + key_script(play)
        self.continue_play = key_script(title_continue) + key_script(play, 20)
        self.continue_only = key_script(title_continue)
        self.last_key_poll = max(p for p, _ in play) + 21
        # The later stages: (key script, frames, last key poll), from the title.
        self.later = {}
        for stage in (2, 3):
            presses = read_script(f"continue_to_stage{stage}.keys")
            self.later[stage] = (key_script(presses), LATER_FRAMES[stage],
                                 max(p for p, _ in presses))

    def run_player(self, game, script, frames, tag):
        with open(os.path.join(game, tag + ".keys"), "w") as f:
            f.write(script)
        trace = os.path.join(game, tag + ".trace")
        env = dict(os.environ, QUILLFEN_HEADLESS="1", SDL_VIDEODRIVER="dummy",
                   SDL_AUDIODRIVER="dummy", QUILLFEN_VIRTUAL_CLOCK="1", QUILLFEN_RANDOM_SEED="1",
                   QUILLFEN_KEY_SCRIPT=os.path.join(game, tag + ".keys"), QUILLFEN_TRACE=trace,
                   QUILLFEN_EXIT_AFTER_FRAMES=str(frames),
                   ASAN_OPTIONS="detect_leaks=1:abort_on_error=0",
                   UBSAN_OPTIONS="print_stacktrace=1")
        for name in ("Report_Game.txt", "EC_Game.txt"):
            path = os.path.join(game, name)
            if os.path.exists(path):
                os.remove(path)
        start = time.monotonic()
        proc = subprocess.Popen([self.player, game], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        try:
            _, err = proc.communicate(timeout=self.limit)
            rc = proc.returncode
        except subprocess.TimeoutExpired:
            # Asked to close, a player that still draws frames notes in its
            # trace how far the key script's polls went; a hung one is killed.
            proc.terminate()
            try:
                _, err = proc.communicate(timeout=10)
                rc = "timeout"
            except subprocess.TimeoutExpired:
                proc.kill()
                _, err = proc.communicate()
                rc = None
        seconds = time.monotonic() - start
        report = b""
        if os.path.exists(os.path.join(game, "Report_Game.txt")):
            with open(os.path.join(game, "Report_Game.txt"), "rb") as f:
                report = f.read()
        trace_text = ""
        if os.path.exists(trace):
            with open(trace) as f:
                trace_text = f.read()
        return rc, err.decode("utf-8", "replace"), report, trace_text, seconds

    def judge(self, run, file_name, last_key_poll=None):
        """(kind, detail) of one run; kind None for the normal end, 'refused' for a
        start refused with the changed file's own message."""
        rc, err, report, trace, _ = run
        if last_key_poll is None:
            last_key_poll = self.last_key_poll
        if rc is None:
            return "hang", f"no end within {self.limit} s and none when asked to close"
        if rc == "timeout":
            # Frames went on (the key script was polled for more than 10 s of
            # frames after its last key): the game waits for keys the script no
            # longer gives, which is no fault; otherwise no frame came.
            end = [int(l.split()[5]) for l in trace.splitlines() if l.startswith("end ")]
            if end and end[-1] > last_key_poll + 600:
                last = trace.splitlines()[-2] if len(trace.splitlines()) > 1 else ""
                return "waits for keys", f"poll {end[-1]}; last change: {last}"
            return "hang", f"no frame for the last {self.limit} s"
        for mark in SANITIZER_MARKS:
            if mark in err:
                line = next((l for l in err.splitlines() if mark in l), mark)
                return "sanitizer", line.strip()[:200]
        if rc < 0:
            return "crash", f"signal {-rc}"
        if INDEX_ERROR in report:
            line = next(l for l in report.splitlines() if INDEX_ERROR in l)
            return "index error", line.decode("shift_jis", "replace").strip()
        own = (FILE_PATHS[file_name].encode("shift_jis") + LOAD_FAILED) if file_name else None
        if own and own in report:
            return "refused", FILE_PATHS[file_name]
        # The game may also end itself: after the last stage's clear or a game over.
        own_end = rc == 0 and any(f"scene 3 state {state}" in trace for state in (27, 28))
        if rc != 0 or ("end frames" not in trace and not own_end):
            last = trace.strip().splitlines()[-2:] if trace.strip() else ["(no trace)"]
            failed = [l.decode("shift_jis", "replace") for l in report.splitlines()
                      if LOAD_FAILED in l]
            return "bad exit", f"rc {rc}; " + " | ".join(last + failed)
        return None, ""

    def prepare_base(self):
        base = os.path.join(self.out, "base")
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        shutil.copytree(os.path.join(self.build, "sample-game"), base)
        run = self.run_player(base, self.new_game, PLAY_FRAMES, "base")
        kind, detail = self.judge(run, None)
        if kind is not None:
            sys.exit(f"the unchanged sample game fails: {kind}: {detail}")
        if "scene 4 state 13" not in run[3]:
            sys.exit("the unchanged sample game's play-through did not reach a battle's results")
        for name in ("base.keys", "base.trace", "Report_Game.txt", "EC_Game.txt",
                     "Quillfen.lock"):
            path = os.path.join(base, name)
            if os.path.exists(path):
                os.remove(path)
        if not os.path.exists(os.path.join(base, "user_data", "SaveData01.dat")):
            sys.exit("the play-through wrote no save")
        # Saves 2 and 3 for the later stages, made from save 1.
        subprocess.run([self.mutator, base, "later-saves"], check=True)
        for stage, (script, frames, last) in self.later.items():
            run = self.run_player(base, script, frames, "base")
            kind, detail = self.judge(run, None, last)
            if kind is not None:
                sys.exit(f"the unchanged sample game fails in stage {stage}: {kind}: {detail}")
            if "scene 3 state 23" not in run[3]:
                sys.exit(f"the unchanged sample game's play of stage {stage} reached no "
                         "enemy phase")
            for name in ("base.keys", "base.trace", "Report_Game.txt", "EC_Game.txt",
                         "Quillfen.lock"):
                path = os.path.join(base, name)
                if os.path.exists(path):
                    os.remove(path)
        self.base = base

    def positions(self):
        out = subprocess.run([self.mutator, self.base, "positions"], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
        by_file = collections.defaultdict(list)
        for line in out.splitlines():
            name, run, element, value = line.split()
            by_file[name].append((int(run), int(element), int(value)))
        sizes = subprocess.run([self.mutator, self.base, "sizes"], check=True,
                               stdout=subprocess.PIPE, text=True).stdout
        table_sizes = sorted({int(l.split()[1]) for l in sizes.splitlines()})
        return by_file, table_sizes

    def choose_cases(self, count):
        """An equal share of cases for every file: random elements, each with one of
        -1, 0, a table's size, a table's size + 1, a large value, INT_MIN, INT_MIN + 1,
        and the stage the case plays in."""
        by_file, sizes = self.positions()
        rng = random.Random(self.seed)
        names = sorted(by_file)
        cases = []
        for i, name in enumerate(names):
            share = count // len(names) + (1 if i < count % len(names) else 0)
            chosen = set()
            tries = 0
            while len(chosen) < share and tries < share * 50:
                tries += 1
                run, element, old = rng.choice(by_file[name])
                kind = rng.choice(["-1", "0", "size", "size+1", "large", "min", "min+1"])
                size = rng.choice(sizes)
                value = {"-1": -1, "0": 0, "size": size, "size+1": size + 1,
                         "large": LARGE, "min": INT_MIN, "min+1": INT_MIN + 1}[kind]
                stage = OWN_STAGE.get(name) or rng.choice([1, 2, 3])
                if value != old:
                    chosen.add((name, run, element, value, stage))
            cases.extend(sorted(chosen))
        # Played in a mixed order, so that a run stopped early still spans every file.
        rng.shuffle(cases)
        return cases, sizes

    def play(self, number, case):
        name, run, element, value, stage = case
        game = os.path.join(self.out, f"case{number:05d}")
        shutil.copytree(self.base, game)
        try:
            applied = subprocess.run([self.mutator, game, "apply", name, str(run), str(element),
                                      str(value)], stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
            if applied.returncode != 0:
                return case, "not applied", applied.stdout.strip(), 0.0
            if stage in self.later:
                script, frames, last = self.later[stage]
                first = self.run_player(game, script, frames, "play")
                kind, detail = self.judge(first, name, last)
            else:
                first = self.run_player(game, self.continue_play if name == "Save" else
                                        self.new_game, PLAY_FRAMES, "play")
                kind, detail = self.judge(first, name)
            seconds = first[4]
            if kind is None:
                second = self.run_player(game, self.continue_only, CONTINUE_FRAMES, "continue")
                seconds += second[4]
                kind, detail = self.judge(second, None)
                if kind is not None:
                    detail = "continue: " + detail
            if kind is None:
                saves = subprocess.run([self.mutator, game, "check-saves"],
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                       text=True)
                if saves.returncode != 0:
                    kind, detail = "save fails to load", saves.stdout.strip()
            return case, kind, detail, seconds
        finally:
            if not self.keep:
                shutil.rmtree(game, ignore_errors=True)


def findings_of(results_path):
    cases = []
    with open(results_path) as f:
        for line in f:
            name, run, element, value, stage, kind = line.split("\t")[:6]
            if kind not in ("ok", "refused", "not applied", "waits for keys"):
                cases.append((name, int(run), int(element), int(value), int(stage)))
    return cases


def summary(results, started, jobs):
    applied = [r for r in results if r[1] != "not applied"]
    refused = [r for r in applied if r[1] == "refused"]
    waits = [r for r in applied if r[1] == "waits for keys"]
    findings = [r for r in applied if r[1] not in (None, "refused", "waits for keys")]
    print()
    print(f"cases {len(applied)}  refused starts {len(refused)}  waits for keys {len(waits)}  "
          f"findings {len(findings)}  "
          f"(not applicable {len(results) - len(applied)}; {time.monotonic() - started:.0f} s "
          f"on {jobs} cores)")
    kinds = ["crash", "sanitizer", "hang", "index error", "bad exit", "save fails to load"]
    header = f"{'file':<11}{'cases':>6}{'refused':>8}{'waits':>6}" + "".join(
        f"{k:>{max(10, len(k) + 1)}}" for k in kinds)
    print(header)
    print("-" * len(header))
    names = sorted({r[0][0] for r in applied})
    for name in names + ["all"]:
        rows = [r for r in applied if name == "all" or r[0][0] == name]
        line = f"{name:<11}{len(rows):>6}{sum(r[1] == 'refused' for r in rows):>8}"
        line += f"{sum(r[1] == 'waits for keys' for r in rows):>6}"
        line += "".join(f"{sum(r[1] == k for r in rows):>{max(10, len(k) + 1)}}" for k in kinds)
        print(line)
    if findings:
        print("\nfindings:")
        for (name, run, element, value, stage), kind, detail, _ in sorted(findings):
            print(f"  {name} run {run} element {element} = {value} (stage {stage}): {kind}: "
                  f"{detail}")
    return len(findings)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-test")
    parser.add_argument("--cases", type=int, default=2000)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seed", type=int, default=13)
    parser.add_argument("--time-limit", type=int, default=120,
                        help="seconds a run may take before it counts as a hang")
    parser.add_argument("--out", default="build-test/fuzz-play")
    parser.add_argument("--keep", action="store_true", help="keep every case's game folder")
    parser.add_argument("--rerun", metavar="RESULTS",
                        help="play again only the findings of an earlier run's results.txt")
    args = parser.parse_args()

    # A stop asked for by SIGTERM (or ^C) ends the run with the summary so far.
    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    harness = Harness(args)
    started = time.monotonic()
    rerun = findings_of(args.rerun) if args.rerun else None
    harness.prepare_base()
    if rerun is not None:
        cases, sizes = rerun, []
    else:
        cases, sizes = harness.choose_cases(args.cases)
    print(f"{len(cases)} cases over {len(set(c[0] for c in cases))} files; values -1, 0, "
          f"{LARGE}, {INT_MIN}, {INT_MIN + 1} and the table sizes {sizes} (+1); stages "
          + ", ".join(f"{n} {sum(c[4] == n for c in cases)}" for n in (1, 2, 3)), flush=True)
    results = []
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)
    futures = [pool.submit(harness.play, i, c) for i, c in enumerate(cases)]
    try:
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            result = future.result()
            results.append(result)
            if result[1] not in (None, "refused", "not applied", "waits for keys"):
                (name, run, element, value, stage), kind, detail, _ = result
                print(f"  finding: {name} run {run} element {element} = {value} (stage {stage}): "
                      f"{kind}: {detail}", flush=True)
            if done % 100 == 0:
                print(f"{done}/{len(cases)} done, {time.monotonic() - started:.0f} s",
                      flush=True)
    except KeyboardInterrupt:
        # Stopped early: the cases already played are summed up.
        print(f"stopped after {len(results)} cases", flush=True)
        pool.shutdown(wait=True, cancel_futures=True)
    pool.shutdown(wait=True)
    with open(os.path.join(harness.out, "results.txt"), "w") as f:
        for (name, run, element, value, stage), kind, detail, seconds in sorted(results):
            f.write(f"{name}\t{run}\t{element}\t{value}\t{stage}\t{kind or 'ok'}\t{seconds:.1f}\t"
                    f"{detail}\n")
    return 1 if summary(results, started, args.jobs) else 0


if __name__ == "__main__":
    sys.exit(main())
