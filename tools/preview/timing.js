// SPDX-License-Identifier: MIT
// What changes with time: which entries show, movement, fade, transforms
// and karaoke.

const ANIMATED_FIELDS = ["primary_colour", "secondary_colour", "outline_colour", "back_colour", "font_size",
  "border", "shadow", "scale_x", "scale_y", "spacing", "rotate_x", "rotate_y", "rotate_z"];
const COLOUR_FIELDS = ["primary_colour", "secondary_colour", "outline_colour", "back_colour"];

// When an entry leaves the screen: its end, or for an entry without an end
// time (SAMI) the first later start of any entry. Entries come in file
// order, which need not be the order of their times.
function assignEndTimes(entries, timelineEnd) {
  const starts = entries.map(function (e) { return e.start_ms; }).sort(function (a, b) { return a - b; });
  for (const e of entries) {
    if (e.end_ms !== null) {
      e.until = e.end_ms;
      continue;
    }
    const later = firstAbove(starts, e.start_ms);
    e.until = later < starts.length ? starts[later] : timelineEnd;
  }
}

// Whether the entry shows at t: from its start until it leaves (as
// assignEndTimes sets it).
function onScreen(entry, t) {
  return entry.start_ms <= t && t < entry.until;
}

// The index of the first value above value in sorted, or its length.
function firstAbove(sorted, value) {
  let low = 0, high = sorted.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (sorted[middle] > value)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

// How far t is from t1 to t2, 0 to 1; a span of no length is done at t1.
function progress(t, t1, t2) {
  if (t <= t1)
    return t2 > t1 || t < t1 ? 0 : 1;
  if (t >= t2)
    return 1;
  return (t - t1) / (t2 - t1);
}

function mix(a, b, f) { return a + (b - a) * f; }

// move: linear from (x1, y1) at t1 to (x2, y2) at t2; pos otherwise.
function positionAt(line, t) {
  if (line.move) {
    const m = line.move;
    const f = progress(t, m.t1, m.t2);
    return { x: mix(m.x1, m.x2, f), y: mix(m.y1, m.y2, f) };
  }
  if (line.pos)
    return { x: line.pos.x, y: line.pos.y };
  return null;
}

// fade: a1 until t1, to a2 by t2, a2 until t3, to a3 by t4; 0..255 opacity.
function fadeAt(line, t) {
  const f = line.fade;
  if (!f)
    return ALPHA_MAX;
  if (t < f.t2)
    return mix(f.a1, f.a2, progress(t, f.t1, f.t2));
  if (t < f.t3)
    return f.a2;
  return mix(f.a2, f.a3, progress(t, f.t3, f.t4));
}

// Transforms: each field a transform changes moves from its value before
// the transform to the transform's, linearly between t1 and t2 (the record
// carries no acceleration). Later transforms start where earlier ones are.
function stateAt(run, t) {
  const state = Object.assign({}, run.state);
  for (const transform of run.transforms) {
    const f = progress(t, transform.t1, transform.t2);
    for (const field of ANIMATED_FIELDS) {
      if (!(field in transform.changes))
        continue;
      if (COLOUR_FIELDS.indexOf(field) >= 0)
        state[field] = mixColour(state[field], transform.changes[field], f);
      else
        state[field] = mix(state[field], transform.changes[field], f);
    }
  }
  return state;
}

function mixColour(from, to, f) {
  const a = parseColour(from), b = parseColour(to);
  const hex = [mix(a.a, b.a, f), mix(a.r, b.r, f), mix(a.g, b.g, f), mix(a.b, b.b, f)].map(function (v) {
    return Math.round(v).toString(16).padStart(2, "0");
  });
  return "#" + hex.join("").toUpperCase();
}

// Karaoke: the fill's share in primary colour (0..1) and whether the
// outline shows, at t.
function karaokeAt(run, t) {
  const k = run.karaoke;
  if (!k)
    return { primaryShare: 1, outline: true };
  if (k.kind === "fill")
    return { primaryShare: progress(t, k.start, k.end), outline: true };
  const started = t >= k.start;
  if (k.kind === "outline")
    return { primaryShare: started ? 1 : 0, outline: started };
  return { primaryShare: started ? 1 : 0, outline: true };
}
