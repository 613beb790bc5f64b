#!/usr/bin/python3
"""The browser build played in headless Chromium, as a player would.

Serves build/web on 127.0.0.1 (a free port), drives Debian's chromium through chromedriver and
the DevTools protocol, and checks: the menu draws (not blank; the title and the play button where
they belong); a tap on TAP TO PLAY starts a run; drags turn the tower and the score rises; after
a reload the profile kept the level and the best score; a touch phone viewport (390 x 844 at
ratio 3) lays out with nothing off screen and plays by touch; nothing is logged as an error in
the page console; losing focus pauses the game. Pictures go to --shots (printed as they are written). Waits poll for a state
with generous limits; there are no fixed sleeps in the checks.

usage: browser_test.py [--build build/web] [--shots DIR]
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import serve  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

PLAYING, DEAD = 1, 4
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def wait_for(what, probe, timeout=90.0, every=0.1):
    """Polls probe() until it gives something true; returns it, or None after `timeout` s."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            print(f"     (gave up waiting for {what} after {timeout:.0f} s)", flush=True)
            return None
        time.sleep(every)


class Page:
    def __init__(self, driver, url):
        self.d = driver
        self.url = url

    def status(self):
        try:
            text = self.d.execute_script(
                "return (window.Module && Module.ccall && Module.rfFirstFrameMs) ?"
                " Module.ccall('rf_status', 'string', [], []) : null;")
            return json.loads(text) if text else None
        except Exception:  # the page is between loads
            return None

    def load(self):
        self.d.get(self.url)
        # A handful of frames past the first: the menu has laid itself out.
        return wait_for("the first menu frames", lambda: (s := self.status()) and s["frames"] > 20 and s)

    def widget(self, name, status=None):
        s = status or self.status()
        for w in s["widgets"]:
            if w["name"] == name:
                return w
        return None

    def css(self, w, s):
        """Centre of a widget in CSS pixels of the viewport."""
        ratio = self.d.execute_script("return window.devicePixelRatio;")
        rect = self.d.execute_script(
            "var r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top];")
        return (rect[0] + (w["x"] + w["w"] / 2) / ratio, rect[1] + (w["y"] + w["h"] / 2) / ratio)

    def mouse(self, kind, x, y):
        self.d.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "buttons": 1 if kind != "mouseReleased" else 0,
            "clickCount": 1, "pointerType": "mouse"})

    def touch(self, kind, points):
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def tap(self, x, y, touch=False):
        if touch:
            self.touch("touchStart", [(x, y)])
            self.touch("touchEnd", [])
        else:
            self.mouse("mouseMoved", x, y)
            self.mouse("mousePressed", x, y)
            self.mouse("mouseReleased", x, y)

    def drag(self, x0, y, x1, steps=12, touch=False):
        if touch:
            self.touch("touchStart", [(x0, y)])
        else:
            self.mouse("mousePressed", x0, y)
        for i in range(1, steps + 1):
            x = x0 + (x1 - x0) * i / steps
            if touch:
                self.touch("touchMove", [(x, y)])
            else:
                self.mouse("mouseMoved", x, y)
            self.d.execute_script("return new Promise(r => requestAnimationFrame(() => r()));")
        if touch:
            self.touch("touchEnd", [])
        else:
            self.mouse("mouseReleased", x1, y)

    def frames(self, n):
        """Waits for n animation frames of the page."""
        self.d.execute_script(
            "const n = arguments[0]; return new Promise(r => { let left = n;"
            " const f = () => (--left > 0 ? requestAnimationFrame(f) : r());"
            " requestAnimationFrame(f); });", n)

    def shot(self, path):
        data = self.d.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print(f"     wrote {path}", flush=True)
        return path


def png_colours(path):
    """Distinct colours in a PNG (8-bit RGB or RGBA, as Chromium writes them), sampled."""
    raw = open(path, "rb").read()
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(raw):
        n = int.from_bytes(raw[pos:pos + 4], "big")
        kind = raw[pos + 4:pos + 8]
        body = raw[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, ctype = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big"), body[9]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    data = zlib.decompress(idat)
    stride = width * bpp
    prev = bytearray(stride)
    colours = set()
    off = 0
    for _ in range(height):
        f = data[off]
        line = bytearray(data[off + 1:off + 1 + stride])
        off += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(0, width, 7):
            colours.add(bytes(line[x * bpp:x * bpp + 3]))
        prev = line
    return len(colours)


def console_errors(driver):
    out = []
    for entry in driver.get_log("browser"):
        if entry.get("level") == "SEVERE":
            out.append(entry.get("message", ""))
    return out


def steer(page, status, touch, done, timeout=120.0):
    """Drags across the tower until done(status); the last status. The drags all turn the same
    way by uneven amounts, so every angle of every ring comes under the ball in time, and the
    tower then stands still for longer than a bounce: a gap only lets the ball through when it is
    under the ball as it lands, and drags one after another turn the tower through most landings
    (their five-drag cycle takes about as long as a bounce, so the landings kept meeting the same
    part of it and a run could bounce on one ring for minutes)."""
    w, h = status["width"], status["height"]
    ratio = page.d.execute_script("return window.devicePixelRatio;")
    cx, y = w / ratio / 2, h / ratio * 0.7
    spans = [0.12, 0.3, 0.2, 0.35, 0.08]
    end = time.monotonic() + timeout
    n = 0
    s = status
    while time.monotonic() < end and not done(s):
        span = w / ratio * spans[n % len(spans)]
        page.drag(cx - span / 2, y, cx + span / 2, touch=touch)
        n += 1
        page.frames(70)
        s = page.status() or s
    return s


def run(args):
    build = os.path.abspath(args.build)
    if not os.path.exists(os.path.join(build, "index.html")):
        print(f"browser test: {build}/index.html is missing; run `make web` first")
        return 2
    os.makedirs(args.shots, exist_ok=True)
    handler = functools.partial(serve.Handler, directory=build)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.verbose = False
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    print(f"browser test: serving {build} at {url}", flush=True)

    profile = os.path.join(args.shots, "chromium-profile")
    shutil.rmtree(profile, ignore_errors=True)
    opts = webdriver.ChromeOptions()
    opts.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              "--disable-dev-shm-usage", "--window-size=540,960", "--autoplay-policy=no-user-gesture-required",
              "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
              f"--user-data-dir={profile}"]:
        opts.add_argument(a)
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=opts)
    driver.set_script_timeout(60)
    driver.set_page_load_timeout(120)
    page = Page(driver, url)
    try:
        # --- the menu ---------------------------------------------------------------------
        s = page.load()
        if not check(s is not None, "the page draws its first frames"):
            return 1
        first_ms = driver.execute_script("return Module.rfFirstFrameMs;")
        print(f"     first frame {first_ms:.0f} ms after the page started loading; "
              f"frame work {s['workMs']:.1f} ms, frame interval {s['intervalMs']:.1f} ms", flush=True)
        shot = page.shot(os.path.join(args.shots, "web-menu.png"))
        check(png_colours(shot) > 40, "the menu picture is not blank")
        title, play = page.widget("title", s), page.widget("play", s)
        check(title is not None and play is not None, "the menu has its title and play button")
        if title and play:
            check(title["y"] + title["h"] / 2 < s["height"] * 0.4, "the title sits in the top part of the screen")
            check(play["y"] + play["h"] / 2 > s["height"] * 0.55, "the play button sits in the lower part")
        level0, best0 = s["level"], s["best"]

        # Losing focus pauses (and mutes) the game; focus back resumes it.
        driver.execute_script("window.dispatchEvent(new Event('blur'));")
        check(wait_for("the pause", lambda: (t := page.status()) and t["paused"], 15) is not None,
              "the page losing focus pauses the game")
        driver.execute_script("window.dispatchEvent(new Event('focus'));")
        check(wait_for("the resume", lambda: (t := page.status()) and not t["paused"], 15) is not None,
              "focus back resumes it")

        # --- a run ------------------------------------------------------------------------
        # A run can meet a deadly piece before it passes a ring; then the page is loaded again
        # (the profile stays) and another run is started, a few times at most.
        scored = started = None
        for attempt in range(4):
            if attempt:
                s = page.load() or s
            play = page.widget("play", s)
            x, y = page.css(play, s)
            page.tap(x, y)
            started = wait_for("the run to start",
                               lambda: (t := page.status()) and t["state"] == PLAYING and t, 30)
            if not started:
                break
            scored = steer(page, started, False, lambda t: t["score"] > 0 or t["state"] != PLAYING)
            if scored["score"] > 0:
                break
        if not check(started is not None, "a tap on TAP TO PLAY starts a run"):
            return 1
        s = scored
        page.shot(os.path.join(args.shots, "web-run.png"))
        check(s["score"] > 0, f"drags turn the tower and the score rises (score {s['score']})")

        # Turning on until the run ends (a deadly piece, or the level's bottom); its score is the
        # best so far, or the level is won.
        s = steer(page, s, False, lambda t: t["state"] != PLAYING, timeout=240)
        check(s["state"] != PLAYING, f"the run ends (state {s['state']})")
        s = wait_for("the profile to take the result",
                     lambda: (t := page.status()) and (t["best"] > best0 or t["level"] > level0) and t, 30)
        if check(s is not None, "the run's result reaches the profile"):
            page.shot(os.path.join(args.shots, "web-end.png"))
            level1, best1 = s["level"], s["best"]
            # --- reload: the profile is still there --------------------------------------
            r = page.load()
            check(r is not None and r["level"] == level1 and r["best"] == best1,
                  f"after a reload the profile kept level {level1} and best score {best1}"
                  + ("" if r is None else f" (got level {r['level']}, best {r['best']})"))

        # --- a phone ----------------------------------------------------------------------
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        s = page.load()
        if check(s is not None, "the page loads in a 390 x 844 phone viewport at ratio 3"):
            page.shot(os.path.join(args.shots, "web-phone-menu.png"))
            check(s["width"] == 1170 and s["height"] == 2532,
                  f"the canvas draws at the phone's full resolution ({s['width']} x {s['height']})")
            off = [w["name"] for w in s["widgets"]
                   if w["w"] > 0 and w["h"] > 0 and
                   (w["x"] < -1 or w["y"] < -1 or w["x"] + w["w"] > s["width"] + 1 or w["y"] + w["h"] > s["height"] + 1)]
            check(not off, "nothing of the menu is off screen" + (f" (off: {', '.join(off)})" if off else ""))
            scroll = driver.execute_script(
                "return [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight,"
                " window.innerWidth, window.innerHeight];")
            check(scroll[0] <= scroll[2] and scroll[1] <= scroll[3], "the page does not scroll")
            play = page.widget("play", s)
            x, y = page.css(play, s)
            page.tap(x, y, touch=True)
            t = wait_for("the run to start by touch",
                         lambda: (u := page.status()) and u["state"] == PLAYING and u, 30)
            if check(t is not None, "a touch on TAP TO PLAY starts a run on the phone"):
                t = steer(page, t, True, lambda u: u["score"] > 0 or u["state"] != PLAYING, timeout=60)
                page.shot(os.path.join(args.shots, "web-phone-run.png"))
                check(t["score"] > 0 or t["state"] != PLAYING, "touch drags play the run")

        errors = console_errors(driver)
        check(not errors, "no error in the page console" + ("".join("\n       " + e for e in errors[:10])))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("browser test: " + ("passed" if not failures else f"{len(failures)} check(s) failed"), flush=True)
    return 0 if not failures else 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build/web")
    ap.add_argument("--shots", default="build/web-test")
    return run(ap.parse_args())


if __name__ == "__main__":
    sys.exit(main())
