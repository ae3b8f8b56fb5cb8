# SPDX-License-Identifier: MIT
"""Headless Chromium driven over its DevTools pipe, for the preview tests.

One browser serves many pages: each page is opened in a tab of its own,
and the tab records what the page logged, the exceptions it threw and the
requests it made. Chromium comes from TEXTSUBS_CHROMIUM or PATH; nothing is
downloaded.
"""
import base64
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--mute-audio",
         "--remote-debugging-pipe"]
NAMES = ["chromium", "chromium-browser"]
COMMAND_TIMEOUT = 60
PIPE_IN, PIPE_OUT = 3, 4  # the fds Chromium reads commands from and writes answers to


def find_chromium():
    """The browser's path, or None when there is none."""
    setting = os.environ.get("TEXTSUBS_CHROMIUM")
    if setting:
        return setting if os.path.isfile(setting) else shutil.which(setting)
    for name in NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, executable):
        self.profile = tempfile.mkdtemp(prefix="textsubs-chromium-")
        commands_r, commands_w = os.pipe()
        answers_r, answers_w = os.pipe()

        def into_place():
            os.dup2(commands_r, PIPE_IN)
            os.dup2(answers_w, PIPE_OUT)

        args = [executable] + FLAGS + ["--user-data-dir=" + self.profile]
        # Chromium refuses to start as root with its sandbox on.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        self.process = subprocess.Popen(args + ["about:blank"], preexec_fn=into_place, pass_fds=(PIPE_IN, PIPE_OUT),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(commands_r)
        os.close(answers_w)
        self.commands = os.fdopen(commands_w, "wb", buffering=0)
        self.answers = os.fdopen(answers_r, "rb", buffering=0)
        self.next_id = 0
        self.pending = {}
        self.events = {}
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        try:
            self.send("Browser.getVersion")
        except BrowserError:
            self.close()
            raise

    def _read(self):
        buffer = b""
        while True:
            chunk = self.answers.read(65536)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                self._dispatch(json.loads(message))
        with self.lock:
            for waiting in self.pending.values():
                waiting.put({"error": {"message": "the browser closed its pipe"}})

    def _dispatch(self, message):
        with self.lock:
            if "id" in message and message["id"] in self.pending:
                self.pending.pop(message["id"]).put(message)
            elif "method" in message:
                self.events.setdefault(message.get("sessionId"), []).append(message)

    def send(self, method, params=None, session=None):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
            answer = queue.Queue()
            self.pending[ident] = answer
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        try:
            self.commands.write(json.dumps(message).encode() + b"\0")
        except OSError as error:
            raise BrowserError(f"{method}: the browser is gone ({error})")
        try:
            reply = answer.get(timeout=COMMAND_TIMEOUT)
        except queue.Empty:
            raise BrowserError(f"{method}: no answer in {COMMAND_TIMEOUT} s")
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def session_events(self, session):
        with self.lock:
            return list(self.events.get(session, []))

    def open(self, url, width, height):
        """Opens url in a new tab of width x height and waits until the
        page says it has drawn (or failed); returns the tab."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        tab = Tab(self, target, session)
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.send(domain + ".enable", session=session)
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}, session=session)
        self.send("Page.navigate", {"url": url}, session=session)
        tab.wait_state()
        return tab

    def close(self):
        try:
            self.send("Browser.close")
        except BrowserError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    STATE_TIMEOUT = 30

    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session

    def evaluate(self, expression, await_promise=False):
        """The value of expression in the page; with await_promise, of the
        promise it gives, once settled."""
        result = self.browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                        "awaitPromise": await_promise}, session=self.session)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_state(self, time_ms=None):
        """Waits until the page has drawn (at time_ms, when given) or failed."""
        deadline = time.monotonic() + self.STATE_TIMEOUT
        probe = "[document.documentElement.dataset.previewState, document.documentElement.dataset.previewTime]"
        while time.monotonic() < deadline:
            try:
                state, drawn_at = self.evaluate(probe) or [None, None]
            except BrowserError:
                state, drawn_at = None, None
            if state == "failed" or (state == "drawn" and (time_ms is None or drawn_at == str(time_ms))):
                return state
            if self.problems():
                break
            time.sleep(0.05)
        raise BrowserError(f"the page did not draw; problems: {self.problems()}")

    def show(self, fragment):
        """Goes to another #fragment of the same page and waits for its drawing."""
        self.evaluate(f"location.hash = {json.dumps(fragment)}")
        time_ms = None
        for part in fragment.lstrip("#").split("&"):
            if part.startswith("t="):
                time_ms = int(part[2:])
        self.wait_state(time_ms)

    def problems(self):
        """Console messages, exceptions and log entries of warning level or worse."""
        found = []
        for event in self.browser.session_events(self.session):
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                found.append("exception: " + str(details.get("exception", {}).get("description") or details.get("text")))
            elif method == "Runtime.consoleAPICalled":
                texts = [str(a.get("value", a.get("description"))) for a in params.get("args", [])]
                found.append(f"console.{params.get('type')}: " + " ".join(texts))
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") in ("warning", "error"):
                found.append("log: " + params["entry"].get("text", ""))
        return found

    def requests(self):
        return [e["params"]["request"]["url"] for e in self.browser.session_events(self.session)
                if e["method"] == "Network.requestWillBeSent"]

    def screenshot(self):
        data = self.browser.send("Page.captureScreenshot", {"format": "png"}, session=self.session)["data"]
        return base64.b64decode(data)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
