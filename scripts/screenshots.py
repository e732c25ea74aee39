#!/usr/bin/env python3
"""Pictures of the real program for the README, taken on an own Xvfb.

    python3 scripts/screenshots.py [build folder] [out folder]

Writes docs/show.png (the show with a banner up), docs/password-prompt.png,
docs/wrong-password.png, docs/configure.png, docs/change-password.png and
docs/help.png at the desktop's default of 96 dots per inch, and the prompt,
the configure dialog and the help window again at Xft.dpi 192
(docs/*-192dpi.png), on a screen twice the size. Run it by hand when the look
changes; it is no test.
"""
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
OUT = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs"))
QUORIN = os.path.join(BUILD, "quorin")
WIDTH, HEIGHT = 800, 600  # at 96 dots per inch; twice that at 192
DESKTOP = (0x00, 0x80, 0x80)  # the Windows 3.1 desktop's teal, behind the dialogs
PROTECTED = "[ScreenSaver.Quorin]\nPWProtected=1\nTonausgabe=0\n[ScreenSaver]\nPassword=*(C\n"  # "AbC"
CAPTION = (0x00, 0x00, 0x80)  # an active window's caption bar
OPEN = "[ScreenSaver.Quorin]\nPWProtected=0\nTonausgabe=0\n"


class Screen:
    def __init__(self, home, dpi=96):
        self.home = home
        self.dpi = dpi
        self.width, self.height = WIDTH * dpi // 96, HEIGHT * dpi // 96
        self.started = []
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{self.width}x{self.height}x24",
             "-noreset", "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                sys.exit("Xvfb did not start")
            number += chunk
        os.close(read)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(), HOME=home,
                        XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        os.makedirs(os.path.join(home, "config", "quorin"), exist_ok=True)
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.tool("xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP)
        self.tool("xdotool", "mousemove", str(self.width - 100), str(self.height - 100))
        if dpi != 96:
            resources = os.path.join(home, "Xresources")
            with open(resources, "w") as f:
                f.write(f"Xft.dpi: {dpi}\n")
            self.tool("xrdb", "-merge", resources)

    def tool(self, *argv):
        subprocess.run(argv, env=self.env, check=True)

    def settings(self, text):
        path = os.path.join(self.home, "config", "quorin", "control.ini")
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o600)

    def start(self, *args):
        process = subprocess.Popen([QUORIN, *args], env=self.env)
        self.started.append(process)
        return process

    def shot(self):
        ppm = subprocess.run(["/usr/bin/import", "-window", "root", "-depth", "8", "ppm:-"],
                             env=self.env, capture_output=True, check=True).stdout
        # P6, width, height, maxval, then the pixels.
        fields, at = [], 0
        while len(fields) < 4:
            while ppm[at:at + 1].isspace():
                at += 1
            end = at
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[at:end])
            at = end
        return ppm, ppm[at + 1:]

    def wait_for(self, accept, what, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            ppm, pixels = self.shot()
            if accept(pixels):
                return ppm, pixels
            time.sleep(0.1)
        sys.exit(f"no {what} on the screen after {seconds} s")

    def close(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.server.kill()
        self.server.wait()


def banner_up(screen, pixels):
    # A banner is wider than the logo (175 pixels) can ever be: a row whose
    # coloured pixels (neither black nor white) spread wider than that.
    if count(pixels, DESKTOP):
        return False
    width = screen.width
    for y in range(screen.height - 250, screen.height, 2):
        row = pixels[3 * y * width:3 * (y + 1) * width]
        xs = [x // 3 for x in range(0, 3 * width, 3)
              if row[x:x + 3] not in (b"\0\0\0", b"\xff\xff\xff")]
        if xs and xs[-1] - xs[0] > 250:
            return True
    return False


def not_desktop_box(screen, pixels):
    """The box round everything that is not the desktop's colour."""
    desktop = bytes(DESKTOP)
    width = screen.width
    left, top, right, bottom = width, screen.height, -1, -1
    for y in range(screen.height):
        row = pixels[3 * y * width:3 * (y + 1) * width]
        xs = [x // 3 for x in range(0, 3 * width, 3) if row[x:x + 3] != desktop]
        if xs:
            left, right = min(left, xs[0]), max(right, xs[-1])
            top, bottom = min(top, y), max(bottom, y)
    return left, top, right, bottom


def count(pixels, colour):
    c = bytes(colour)
    return sum(1 for x in range(0, len(pixels), 3) if pixels[x:x + 3] == c)


def save(ppm, name, box=None):
    argv = ["/usr/bin/convert", "ppm:-"]
    if box:
        left, top, right, bottom = box
        argv += ["-crop", f"{right - left + 1}x{bottom - top + 1}+{left}+{top}", "+repage"]
    path = os.path.join(OUT, name)
    subprocess.run(argv + ["-strip", "png:" + path], input=ppm, check=True)
    print("wrote", path)


def settled(screen, accept, what):
    """A screenshot that two takes in a row agree on, once `accept` likes it."""
    previous = None
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        ppm, pixels = screen.wait_for(accept, what)
        if pixels == previous:
            return ppm, pixels
        previous = pixels
        time.sleep(0.3)
    sys.exit(f"the {what} never stood still")


def show_with_banner(screen):
    """A banner comes up only when the logo's random course crosses one line
    going up: a show that has not shown one for a minute is started anew."""
    for _ in range(10):
        saver = screen.start("/s")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            ppm, pixels = screen.shot()
            if banner_up(screen, pixels):
                break
            time.sleep(0.1)
        screen.tool("xdotool", "key", "space")
        saver.wait(10)
        if banner_up(screen, pixels):
            return ppm
    sys.exit("no banner came up in ten shows")


def prompts(screen, suffix, wrong_password=True):
    """The password prompt over the show, then (when asked) the box of a wrong password."""
    screen.settings(PROTECTED)
    saver = screen.start("/s")
    screen.wait_for(lambda p: count(p, DESKTOP) == 0, "show")
    time.sleep(1)
    screen.tool("xdotool", "key", "space")
    # The prompt's caption bar, in the middle of the show.
    caption = 2000 * (screen.dpi // 96) ** 2
    screen.wait_for(lambda p: count(p, CAPTION) > caption, "password prompt")
    time.sleep(0.5)
    ppm, _ = screen.shot()
    save(ppm, f"password-prompt{suffix}.png")
    if wrong_password:
        screen.tool("xdotool", "type", "--delay", "30", "falsch")
        screen.tool("xdotool", "key", "Return")
        time.sleep(1.5)
        ppm, _ = screen.shot()
        save(ppm, f"wrong-password{suffix}.png")
        screen.tool("xdotool", "key", "Return")
        time.sleep(0.5)
        screen.tool("xdotool", "key", "space")
        time.sleep(1)
    screen.tool("xdotool", "type", "--delay", "30", "AbC")
    screen.tool("xdotool", "key", "Return")
    saver.wait(10)


def dialogs(screen, suffix, change_password=True):
    """The configure dialog, the change-password dialog (when asked) and the help window."""
    # Protection on, so that the button to change the password is enabled.
    configure = screen.start("/c")
    everything = screen.width * screen.height
    ppm, pixels = settled(screen, lambda p: count(p, DESKTOP) < everything - 20000,
                          "configure dialog")
    save(ppm, f"configure{suffix}.png", not_desktop_box(screen, pixels))
    screen.tool("xdotool", "key", "alt+k")
    time.sleep(1)
    ppm, pixels = settled(screen, lambda p: True, "change-password dialog")
    if change_password:
        save(ppm, f"change-password{suffix}.png", not_desktop_box(screen, pixels))
    screen.tool("xdotool", "key", "alt+h")
    time.sleep(1.5)
    ppm, pixels = settled(screen, lambda p: True, "help window")
    save(ppm, f"help{suffix}.png", not_desktop_box(screen, pixels))
    configure.kill()
    configure.wait()


def main():
    if not os.access(QUORIN, os.X_OK):
        sys.exit(f"no {QUORIN}: build first (scripts/build.sh)")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as home:
        screen = Screen(home)
        try:
            screen.settings(OPEN)
            save(show_with_banner(screen), "show.png")
            prompts(screen, "")
            dialogs(screen, "")
        finally:
            screen.close()
    with tempfile.TemporaryDirectory() as home:
        screen = Screen(home, 192)
        try:
            prompts(screen, "-192dpi", wrong_password=False)
            dialogs(screen, "-192dpi", change_password=False)
        finally:
            screen.close()


if __name__ == "__main__":
    main()
