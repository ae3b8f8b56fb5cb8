// SPDX-License-Identifier: MIT
// The page around the frame: the timeline, the entry list, the keys, the
// #t= and &bare hooks, and the start.
//
// The preview plays the records that textsubs-dump embedded (the file
// object, then one object per entry, as its JSON Lines output gives them)
// on a canvas. It is a host in miniature: each group of record fields has
// one function that turns it into drawing (records.js, timing.js, look.js,
// layout.js, draw.js), and docs/host-guide.md describes the same rules field by
// field. embed_page.cmake joins the files into the page's one script.

const TAIL_MS = 1000; // the timeline runs this long past the last entry

function formatTime(ms) {
  ms = Math.max(0, Math.floor(ms));
  const h = Math.floor(ms / 3600000), m = Math.floor(ms / 60000) % 60, s = Math.floor(ms / 1000) % 60;
  return h + ":" + String(m).padStart(2, "0") + ":" + String(s).padStart(2, "0") + "." +
    String(ms % 1000).padStart(3, "0");
}

// "#t=1500" or "#t=1500&bare".
function readFragment() {
  const result = { time: null, bare: false };
  for (const part of location.hash.replace(/^#/, "").split("&")) {
    const match = /^t=(\d+)$/.exec(part);
    if (match)
      result.time = Number(match[1]);
    else if (part === "bare")
      result.bare = true;
  }
  return result;
}

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className)
    e.className = className;
  if (text !== undefined)
    e.textContent = text;
  return e;
}

// What the tool said about a file it could not read.
function showFailures(failures) {
  const failure = document.getElementById("failure");
  failure.hidden = false;
  failure.textContent = failures.map(function (f) { return f.path + ": " + f.message; }).join("\n");
  document.title = "textsubs preview: cannot read " + failures[0].path;
}

function start() {
  const records = JSON.parse(document.getElementById("preview-data").textContent);
  const file = records.find(function (r) { return r.type === "file"; });
  const failures = records.filter(function (r) { return r.type === "error"; });
  const fragment = readFragment();
  document.body.classList.toggle("bare", fragment.bare);
  if (!file) {
    showFailures(failures.length ? failures : [{ path: "", message: "the page holds no file" }]);
    document.documentElement.dataset.previewState = "failed";
    return;
  }
  document.title = "textsubs preview: " + file.path;
  if (failures.length)
    showFailures(failures);
  const player = new Player(file, records.filter(function (r) { return r.type === "entry"; }), fragment);
  player.listen();
  player.fit();
}

// The end of the timeline: past the last start or end of any entry.
function timelineLength(entries) {
  let last = 0;
  for (const e of entries)
    last = Math.max(last, e.start_ms, e.end_ms === null ? e.start_ms : e.end_ms);
  return last + TAIL_MS;
}

// The frame, the timeline and the entry list of one file: the time shown,
// whether it plays, and which rows are marked. Every change of time draws.
class Player {
  constructor(file, entries, fragment) {
    this.file = file;
    this.frame = frameOf(file);
    this.entries = entries;
    this.duration = timelineLength(entries);
    assignEndTimes(entries, this.duration);
    this.drawable = entries.filter(function (e) { return e.line && e.render_status === "ZN_OK"; });
    this.rebuilt = new Map(this.drawable.map(function (e) { return [e, rebuildEntry(file, e)]; }));
    describeFile(file, this.frame, entries.length);
    this.rows = listEntries(entries, this.rebuilt, (e) => this.seek(e.start_ms));

    this.canvas = document.getElementById("frame");
    this.ctx = this.canvas.getContext("2d");
    this.scrubber = document.getElementById("scrubber");
    this.clock = document.getElementById("clock");
    this.playButton = document.getElementById("play");
    this.scrubber.max = String(this.duration);

    this.fragment = fragment;
    this.now = fragment.time !== null ? fragment.time : (entries.length ? entries[0].start_ms : 0);
    this.playing = false;
    this.lastTick = 0;
    this.activeRows = new Set();
    this.shownRow = null;
    this.scrollPending = false;
  }

  // The buttons, keys, window size and #fragment.
  listen() {
    this.playButton.addEventListener("click", () => this.setPlaying(!this.playing));
    this.scrubber.addEventListener("input", () => this.seek(Number(this.scrubber.value)));
    document.addEventListener("keydown", (event) => this.onKey(event));
    window.addEventListener("resize", () => this.fit());
    window.addEventListener("hashchange", () => this.followFragment());
  }

  onKey(event) {
    if (event.key === " " && event.target === this.playButton)
      return; // the button's own click plays and pauses
    if (event.key === " ") {
      event.preventDefault();
      this.setPlaying(!this.playing);
    } else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
      event.preventDefault();
      this.stepTo(event.key === "ArrowRight" ? 1 : -1);
    }
  }

  followFragment() {
    this.fragment = readFragment();
    document.body.classList.toggle("bare", this.fragment.bare);
    if (this.fragment.time !== null) {
      this.setPlaying(false);
      this.now = this.fragment.time;
    }
    this.fit();
  }

  // Sizes the canvas to the stage at the frame's aspect, in device pixels.
  fit() {
    const frame = this.frame, canvas = this.canvas;
    const stage = document.getElementById("stage");
    const scale = Math.min(stage.clientWidth / frame.width, stage.clientHeight / frame.height);
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = Math.floor(frame.width * scale) + "px";
    canvas.style.height = Math.floor(frame.height * scale) + "px";
    canvas.width = Math.max(1, Math.floor(frame.width * scale * ratio));
    canvas.height = Math.max(1, Math.floor(frame.height * scale * ratio));
    this.draw();
  }

  draw() {
    this.drawFrame();
    this.markActiveRows();
    this.scrubber.value = String(Math.round(this.now));
    this.clock.textContent = formatTime(this.now);
    document.documentElement.dataset.previewState = "drawn";
    document.documentElement.dataset.previewTime = String(Math.round(this.now));
  }

  // The entries on screen now, laid out, moved apart and drawn.
  drawFrame() {
    const ctx = this.ctx, frame = this.frame, now = this.now;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    ctx.setTransform(this.canvas.width / frame.width, 0, 0, this.canvas.height / frame.height, 0, 0);
    const shown = [];
    this.drawable.forEach((e, i) => {
      if (!onScreen(e, now))
        return;
      const laidOut = layOutEntry(ctx, frame, this.rebuilt.get(e), now);
      laidOut.layer = e.layer || 0, laidOut.start = e.start_ms, laidOut.order = i;
      shown.push(laidOut);
    });
    const collisions = this.file.header ? this.file.header.collisions : "none";
    for (const laidOut of moveApart(shown, collisions))
      drawEntry(ctx, laidOut, now);
  }

  // Marks the entries on screen in the list, and keeps the first of them
  // in view.
  markActiveRows() {
    const active = new Set();
    this.entries.forEach((e, i) => {
      if (onScreen(e, this.now))
        active.add(i);
    });
    for (const i of this.activeRows) {
      if (!active.has(i))
        this.rows[i].classList.remove("active");
    }
    for (const i of active) {
      if (!this.activeRows.has(i))
        this.rows[i].classList.add("active");
    }
    this.activeRows = active;
    const first = Math.min.apply(null, Array.from(active));
    if (active.size && first !== this.shownRow && !this.fragment.bare)
      this.scrollTo(first);
  }

  // Scrolls once per frame, however often the time moved.
  scrollTo(row) {
    this.shownRow = row;
    if (this.scrollPending)
      return;
    this.scrollPending = true;
    requestAnimationFrame(() => {
      this.scrollPending = false;
      this.rows[this.shownRow].scrollIntoView({ block: "nearest" });
    });
  }

  seek(t) {
    this.now = Math.max(0, Math.min(this.duration, t));
    this.draw();
  }

  setPlaying(on) {
    this.playing = on;
    this.playButton.textContent = on ? "Pause" : "Play";
    this.lastTick = 0;
    if (on) {
      if (this.now >= this.duration)
        this.now = 0;
      requestAnimationFrame((stamp) => this.tick(stamp));
    }
  }

  // One animation frame of playing: the time moves on by the time since the
  // last frame, and stops at the end of the timeline.
  tick(stamp) {
    if (!this.playing)
      return;
    this.now += this.lastTick ? stamp - this.lastTick : 0;
    this.lastTick = stamp;
    if (this.now >= this.duration) {
      this.now = this.duration;
      this.setPlaying(false);
    }
    this.draw();
    if (this.playing)
      requestAnimationFrame((next) => this.tick(next));
  }

  // To the start of the entry before or after now.
  stepTo(direction) {
    const now = this.now;
    const starts = this.entries.map(function (e) { return e.start_ms; });
    const candidates = starts.filter(function (s) { return direction > 0 ? s > now : s < now; });
    if (candidates.length)
      this.seek(direction > 0 ? Math.min.apply(null, candidates) : Math.max.apply(null, candidates));
  }
}

function describeFile(file, frame, count) {
  const about = document.getElementById("about");
  let text = file.path + " (" + file.format + ", " + count + (count === 1 ? " entry" : " entries") + "). Frame " +
    frame.width + " × " + frame.height + ": " + frame.origin + ".";
  if (file.frame_rate)
    text += " Frame rate " + file.frame_rate.num + "/" + file.frame_rate.den + " (" + file.frame_rate.origin + ").";
  const fileNotes = ["the font character set (encoding)", "relative_to"];
  if (file.header && file.header.font_count > 0)
    fileNotes.unshift("the script's " + file.header.font_count + " embedded fonts");
  text += " Not drawn for any entry: " + fileNotes.join(", ") + ".";
  about.textContent = text;
}

function listEntries(entries, rebuilt, onPick) {
  const list = document.getElementById("entries");
  return entries.map(function (e) {
    const row = element("li");
    row.appendChild(element("span", "times", "[" + e.index + "] " + e.start + " → " + (e.end === null ? "next" : e.end) + "  "));
    row.appendChild(document.createTextNode(e.text !== undefined ? e.text : ""));
    if (e.raw !== null)
      row.appendChild(element("span", "raw", "raw: " + e.raw));
    const problems = [];
    if (e.read_status !== "ZN_OK" && e.read_status !== "ZN_END_OF_DATA")
      problems.push("read: " + e.read_status);
    if (e.render_status !== undefined && e.render_status !== "ZN_OK")
      problems.push("render: " + e.render_status);
    if (problems.length)
      row.appendChild(element("span", "status", "  " + problems.join(", ")));
    const r = rebuilt.get(e);
    const notes = r ? notDrawn(r) : [];
    if (notes.length)
      row.appendChild(element("span", "not-drawn", "not drawn: " + notes.join("; ")));
    row.addEventListener("click", function () { onPick(e); });
    list.appendChild(row);
    return row;
  });
}

start();
