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
  const canvas = document.getElementById("frame");
  const ctx = canvas.getContext("2d");
  let fragment = readFragment();
  document.body.classList.toggle("bare", fragment.bare);
  if (!file) {
    showFailures(failures.length ? failures : [{ path: "", message: "the page holds no file" }]);
    document.documentElement.dataset.previewState = "failed";
    return;
  }
  document.title = "textsubs preview: " + file.path;
  if (failures.length)
    showFailures(failures);
  const frame = frameOf(file);
  const entries = records.filter(function (r) { return r.type === "entry"; });
  let last = 0;
  for (const e of entries)
    last = Math.max(last, e.start_ms, e.end_ms === null ? e.start_ms : e.end_ms);
  const duration = last + TAIL_MS;
  assignEndTimes(entries, duration);
  const drawable = entries.filter(function (e) { return e.line && e.render_status === "ZN_OK"; });
  const rebuilt = new Map(drawable.map(function (e) { return [e, rebuildEntry(file, e)]; }));

  describeFile(file, frame, entries.length);
  const rows = listEntries(entries, rebuilt, function (e) { seek(e.start_ms); });

  const scrubber = document.getElementById("scrubber");
  const clock = document.getElementById("clock");
  const playButton = document.getElementById("play");
  scrubber.max = String(duration);
  let now = fragment.time !== null ? fragment.time : (entries.length ? entries[0].start_ms : 0);
  let playing = false, lastTick = 0;
  let activeRows = new Set(), shownRow = null, scrollPending = false;

  function fit() {
    const stage = document.getElementById("stage");
    const scale = Math.min(stage.clientWidth / frame.width, stage.clientHeight / frame.height);
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = Math.floor(frame.width * scale) + "px";
    canvas.style.height = Math.floor(frame.height * scale) + "px";
    canvas.width = Math.max(1, Math.floor(frame.width * scale * ratio));
    canvas.height = Math.max(1, Math.floor(frame.height * scale * ratio));
    draw();
  }

  function draw() {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(canvas.width / frame.width, 0, 0, canvas.height / frame.height, 0, 0);
    const onScreen = [];
    drawable.forEach(function (e, i) {
      if (e.start_ms <= now && now < e.until) {
        const laidOut = layOutEntry(ctx, frame, rebuilt.get(e), now);
        laidOut.layer = e.layer || 0, laidOut.start = e.start_ms, laidOut.order = i;
        onScreen.push(laidOut);
      }
    });
    const collisions = file.header ? file.header.collisions : "none";
    for (const laidOut of moveApart(onScreen, collisions))
      drawEntry(ctx, laidOut, now);
    markActiveRows();
    scrubber.value = String(Math.round(now));
    clock.textContent = formatTime(now);
    document.documentElement.dataset.previewState = "drawn";
    document.documentElement.dataset.previewTime = String(Math.round(now));
  }

  // Marks the entries on screen in the list, and keeps the first of them
  // in view (scrolled once per frame, however often the time moved).
  function markActiveRows() {
    const active = new Set();
    entries.forEach(function (e, i) {
      if (e.start_ms <= now && now < e.until)
        active.add(i);
    });
    for (const i of activeRows) {
      if (!active.has(i))
        rows[i].classList.remove("active");
    }
    for (const i of active) {
      if (!activeRows.has(i))
        rows[i].classList.add("active");
    }
    activeRows = active;
    const first = Math.min.apply(null, Array.from(active));
    if (active.size && first !== shownRow && !fragment.bare) {
      shownRow = first;
      if (!scrollPending) {
        scrollPending = true;
        requestAnimationFrame(function () {
          scrollPending = false;
          rows[shownRow].scrollIntoView({ block: "nearest" });
        });
      }
    }
  }

  function seek(t) {
    now = Math.max(0, Math.min(duration, t));
    draw();
  }

  function tick(stamp) {
    if (!playing)
      return;
    now += lastTick ? stamp - lastTick : 0;
    lastTick = stamp;
    if (now >= duration) {
      now = duration;
      setPlaying(false);
    }
    draw();
    if (playing)
      requestAnimationFrame(tick);
  }

  function setPlaying(on) {
    playing = on;
    playButton.textContent = on ? "Pause" : "Play";
    lastTick = 0;
    if (on) {
      if (now >= duration)
        now = 0;
      requestAnimationFrame(tick);
    }
  }

  // The start of the entry before or after t.
  function stepTo(direction) {
    const starts = entries.map(function (e) { return e.start_ms; });
    const candidates = starts.filter(function (s) { return direction > 0 ? s > now : s < now; });
    if (candidates.length)
      seek(direction > 0 ? Math.min.apply(null, candidates) : Math.max.apply(null, candidates));
  }

  playButton.addEventListener("click", function () { setPlaying(!playing); });
  scrubber.addEventListener("input", function () { seek(Number(scrubber.value)); });
  document.addEventListener("keydown", function (event) {
    if (event.key === " " && event.target === playButton)
      return; // the button's own click plays and pauses
    if (event.key === " ") {
      event.preventDefault();
      setPlaying(!playing);
    } else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
      event.preventDefault();
      stepTo(event.key === "ArrowRight" ? 1 : -1);
    }
  });
  window.addEventListener("resize", fit);
  window.addEventListener("hashchange", function () {
    fragment = readFragment();
    document.body.classList.toggle("bare", fragment.bare);
    if (fragment.time !== null) {
      setPlaying(false);
      now = fragment.time;
    }
    fit();
  });
  fit();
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
