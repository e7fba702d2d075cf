#!/usr/bin/env python3
"""The real program measured on a virtual X display (Xvfb), driven as a player drives it (xdotool).

Start-up: the time from exec to the first frame of the front end, the splash skipped by Space as
soon as it shows; several runs, each from a fresh settings and data folder. Then one run held
idle at the front end, and driven through a new captain and the first Darn mission to the sea,
held idle there with the ship at rest: its resident memory, threads and CPU in each place.

The program tells when it presents a frame through SLT_FRAME_LOG (the SDL display writes the time
and a hash of each frame's picture), so nothing here guesses from screenshots. Screenshots of the
places measured are left in build/measure/ for a person to look at.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "slt")
SHOTS = os.path.join(ROOT, "build", "measure")
TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")

# The game's frame, and where the player clicks in it on the way to the sea (the front end's
# buttons, the roster's first row, the Darn campaign's first mission, the briefing's Start).
FRAME_W, FRAME_H = 640, 480
SINGLE_PLAYER = (280, 280)  # inside the button with or without the multiplayer entry
CREATE_CAPTAIN = (550, 400)
FIRST_ROW = (250, 158)
PICK = (550, 450)
DARN_FIRST_MISSION = (367, 161)
START = (550, 450)
BRIEFING_BUTTON = (567, 451)
CAPTAIN = "Mary"


def black_frame_hash():
    # FNV-1a over the frame's 64-bit words (four pixels each), as the display writes it: with
    # every word zero, each only multiplies.
    return (14695981039346656037 * pow(1099511628211, FRAME_W * FRAME_H // 4, 1 << 64)) % (1 << 64)


class FrameLog:
    """The frames the program presented: (wall-clock ns, hash of the picture)."""

    def __init__(self, path):
        self.path = path
        self.frames = []
        self._offset = 0
        self._partial = ""

    def poll(self):
        try:
            with open(self.path, "r") as f:
                f.seek(self._offset)
                text = f.read()
                self._offset = f.tell()
        except FileNotFoundError:
            return
        text = self._partial + text
        lines = text.split("\n")
        self._partial = lines.pop()
        for line in lines:
            stamp, picture = line.split()
            self.frames.append((int(stamp), int(picture, 16)))

    def wait_for(self, accept, timeout, start=0):
        """The index of the first frame from start that accept() takes; None at the timeout."""
        deadline = time.monotonic() + timeout
        while True:
            self.poll()
            for i in range(start, len(self.frames)):
                if accept(self.frames[i]):
                    return i
            start = len(self.frames)
            if time.monotonic() > deadline:
                return None
            time.sleep(0.0005)


class Xvfb:
    def __init__(self, width, height):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Game:
    """One run of the program on the display, with fresh XDG folders and its frame log."""

    def __init__(self, display, scratch, label):
        self.home = os.path.join(scratch, label)
        os.makedirs(self.home)
        self.log_path = os.path.join(self.home, "frames.log")
        self.env = dict(os.environ, DISPLAY=display, SLT_FRAME_LOG=self.log_path,
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"),
                        # A machine without a sound device mixes on SDL's dummy driver, as
                        # the game would on a device, instead of stopping at the box that says so.
                        SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        self.log = FrameLog(self.log_path)
        self.xdotool("mousemove", str(FRAME_W // 2), str(FRAME_H // 2))
        self.started_ns = time.time_ns()
        self.stderr_path = os.path.join(self.home, "stderr.txt")
        with open(self.stderr_path, "w") as stderr:
            self.proc = subprocess.Popen([GAME], env=self.env, stdout=subprocess.DEVNULL, stderr=stderr)
        self.geometry = None

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def window_geometry(self):
        if self.geometry is None:
            out = self.xdotool("search", "--sync", "--onlyvisible", "--pid", str(self.proc.pid), "--class", "slt",
                               "getwindowgeometry", "--shell")
            values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
            self.geometry = tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        return self.geometry

    def click(self, point, settle=0.4):
        # The picture is scaled into the window with its aspect ratio kept, and centred.
        x, y, w, h = self.window_geometry()
        scale = min(w / FRAME_W, h / FRAME_H)
        sx = x + (w - FRAME_W * scale) / 2 + (point[0] + 0.5) * scale
        sy = y + (h - FRAME_H * scale) / 2 + (point[1] + 0.5) * scale
        self.xdotool("mousemove", str(int(sx)), str(int(sy)), "click", "1")
        time.sleep(settle)

    def to_front_end(self, timeout=20.0):
        """Skips the splash the moment it shows; the times in ms from exec to the splash's frame,
        to the first frame of the front end, and from the Space to that frame."""
        black = black_frame_hash()
        splash = self.log.wait_for(lambda f: f[1] != black, timeout)
        if splash is None:
            raise RuntimeError("no splash was shown")
        space_ns = time.time_ns()  # xdotool's own start-up counts in what follows
        self.xdotool("key", "space")
        splash_picture = self.log.frames[splash][1]
        front = self.log.wait_for(lambda f: f[1] not in (black, splash_picture), timeout, splash + 1)
        if front is None:
            raise RuntimeError("the splash did not give way to the front end")
        ms = lambda ns: ns / 1e6
        return (ms(self.log.frames[splash][0] - self.started_ns), ms(self.log.frames[front][0] - self.started_ns),
                ms(self.log.frames[front][0] - space_ns))

    def to_sea(self):
        self.click(SINGLE_PLAYER)
        self.click(CREATE_CAPTAIN)
        self.xdotool("type", "--delay", "30", CAPTAIN)
        self.xdotool("key", "Return")
        time.sleep(0.3)
        self.click(FIRST_ROW)
        self.click(PICK)
        self.click(DARN_FIRST_MISSION)
        self.click(START, settle=2.0)  # loads the mission; its briefing follows
        self.click(BRIEFING_BUTTON, settle=1.0)
        # The pointer off the panels, so that no tip is drawn.
        x, y, w, h = self.window_geometry()
        self.xdotool("mousemove", str(x + w * 17 // 20), str(y + h * 3 // 5))

    def screenshot(self, name):
        if shutil.which("import") is None:
            return None
        os.makedirs(SHOTS, exist_ok=True)
        path = os.path.join(SHOTS, name + ".png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False, capture_output=True)
        return path

    def sample(self, seconds):
        """Resident memory, its peak, threads, CPU (share of one core, whole process and by
        thread name) and frames presented per second, over a number of seconds."""
        def cpu_by_thread():
            times = {}
            task = f"/proc/{self.proc.pid}/task"
            for tid in os.listdir(task):
                try:
                    with open(f"{task}/{tid}/stat") as f:
                        stat = f.read()
                except FileNotFoundError:
                    continue
                name = stat[stat.index("(") + 1:stat.rindex(")")]
                fields = stat[stat.rindex(")") + 2:].split()
                times[(tid, name)] = int(fields[11]) + int(fields[12])
            return times

        self.log.poll()
        frames_before = len(self.log.frames)
        before, t0 = cpu_by_thread(), time.monotonic()
        time.sleep(seconds)
        after, t1 = cpu_by_thread(), time.monotonic()
        self.log.poll()
        wall = t1 - t0
        share = lambda ticks: 100.0 * ticks / TICKS_PER_SECOND / wall
        by_name = {}
        for key, ticks in after.items():
            by_name[key[1]] = by_name.get(key[1], 0) + ticks - before.get(key, 0)
        status = {}
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                k, _, v = line.partition(":")
                status[k] = v.strip()
        return {
            "rss_mb": int(status["VmRSS"].split()[0]) / 1024,
            "peak_mb": int(status["VmHWM"].split()[0]) / 1024,
            "threads": int(status["Threads"]),
            "cpu_pct": share(sum(by_name.values())),
            "cpu_by_thread": {name: share(t) for name, t in sorted(by_name.items(), key=lambda kv: -kv[1]) if t > 0},
            "fps": (len(self.log.frames) - frames_before) / wall,
        }

    def close(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        with open(self.stderr_path, errors="replace") as f:
            return f.read()


def print_sample(title, s):
    print(f"{title}: {s['rss_mb']:.1f} MB resident (peak {s['peak_mb']:.1f}), {s['threads']} threads, "
          f"{s['cpu_pct']:.1f}% of one core, {s['fps']:.1f} frames/s")
    busy = ", ".join(f"{name} {pct:.1f}%" for name, pct in list(s["cpu_by_thread"].items())[:5])
    if busy:
        print(f"  busiest threads: {busy}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=7, help="start-up runs (default 7)")
    parser.add_argument("--seconds", type=float, default=6.0, help="length of each idle sample (default 6)")
    parser.add_argument("--screen", default="1024x768", help="the virtual screen, WxH (default 1024x768)")
    parser.add_argument("--front-end-only", action="store_true", help="do not drive the game to sea")
    args = parser.parse_args()
    if not os.path.exists(GAME):
        sys.exit(f"{GAME} is not built")
    width, height = (int(v) for v in args.screen.split("x"))

    xvfb = Xvfb(width, height)
    scratch = tempfile.mkdtemp(prefix="slt-measure-")
    game = None
    try:
        print(f"Display {xvfb.display}, {width} x {height}; {args.runs} start-up runs")
        runs = []
        for n in range(args.runs):
            game = Game(xvfb.display, scratch, f"start-{n}")
            runs.append(game.to_front_end())
            game.close()
            game = None
        for label, i in (("exec to the splash's frame", 0), ("exec to the first front-end frame", 1),
                         ("Space to the first front-end frame", 2)):
            values = sorted(r[i] for r in runs)
            print(f"{label}: median {statistics.median(values):.0f} ms (from {values[0]:.0f} to {values[-1]:.0f})")

        game = Game(xvfb.display, scratch, "idle")
        game.to_front_end()
        time.sleep(1.0)
        print_sample("idle at the front end", game.sample(args.seconds))
        game.screenshot("front-end")
        if args.front_end_only:
            return
        game.to_sea()
        time.sleep(2.0)
        sea = game.sample(args.seconds)
        print_sample("idle at sea, the ship at rest", sea)
        shot = game.screenshot("sea")
        if sea["fps"] < 5:
            print("  (few frames: the drive to sea may have gone astray; see the screenshot)")
        if shot:
            print(f"screenshots in {SHOTS}")
    finally:
        if game is not None:
            errors = game.close()
            if errors.strip():
                print("the program's stderr:\n" + errors)
        xvfb.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
