// SPDX-License-Identifier: MIT
// The preview page: plays the rendered records that textsubs-dump embedded
// (the file object, then one object per entry, as its JSON Lines output
// gives them) on a canvas. It is a host in miniature: each group of record
// fields has one function below that turns it into drawing, and the README
// describes the same rules field by field.
"use strict";

(function () {
  const DEFAULT_FRAME = { width: 1280, height: 720 };
  const LEGACY_ASPECT = 4 / 3; // a script that gives only one PlayRes value
  const TAIL_MS = 1000; // the timeline runs this long past the last entry
  const ALPHA_MAX = 255;
  const FONT_PROBE_PX = 100;
  const UNDERLINE_OFFSET = 0.1; // below the baseline, in font heights
  const STRIKE_OFFSET = -0.3; // above the baseline, in font heights
  const DECORATION_THICKNESS = 0.06;
  const VERTICAL_ANGLE = -90; // the angle at which the library stacks characters
  const ANIMATED_FIELDS = ["primary_colour", "secondary_colour", "outline_colour", "back_colour", "font_size",
    "border", "shadow", "scale_x", "scale_y", "spacing", "rotate_x", "rotate_y", "rotate_z"];
  const COLOUR_FIELDS = ["primary_colour", "secondary_colour", "outline_colour", "back_colour"];

  // ---- reading the records ----------------------------------------------

  // "#AARRGGBB", AA the opacity.
  function parseColour(text) {
    const value = /^#[0-9A-Fa-f]{8}$/.test(text) ? parseInt(text.slice(1), 16) : 0;
    return { a: (value >>> 24) & 255, r: (value >>> 16) & 255, g: (value >>> 8) & 255, b: value & 255 };
  }

  // What a run starts from when no tag changed it, as the library seeds it
  // from the line's style: spacing and the rotations start at 0.
  function runDefaults(style) {
    return {
      flags: style.flags, primary_colour: style.primary_colour, secondary_colour: style.secondary_colour,
      outline_colour: style.outline_colour, back_colour: style.back_colour, font_name: style.font_name,
      font_size: style.font_size, border: style.outline, shadow: style.shadow, scale_x: style.scale_x,
      scale_y: style.scale_y, spacing: 0, rotate_x: 0, rotate_y: 0, rotate_z: 0,
    };
  }

  // Rebuilds the full records of one entry from the file's styles and the
  // differences the entry carries.
  function rebuildEntry(file, entry) {
    const line = entry.line;
    const index = line.style ? line.style.index : null;
    const reference = index === null || !file.styles || !file.styles[index] ? file.default_style : file.styles[index];
    const style = Object.assign({}, reference, line.style_changes || {});
    const defaults = runDefaults(style);
    const runs = (entry.runs || []).map(function (run) {
      const state = Object.assign({}, defaults, run.changes || {});
      return {
        text: run.text,
        state: state,
        karaoke: run.karaoke || null,
        transforms: (run.transforms || []).map(function (t) {
          return { t1: t.t1, t2: t.t2, changes: t.changes || {} };
        }),
      };
    });
    return { style: style, line: line, runs: runs };
  }

  // ---- the frame ---------------------------------------------------------

  // The script's PlayResX x PlayResY, else the 16:9 default frame.
  function frameOf(file) {
    const header = file.header;
    const x = header ? header.play_res_x : 0;
    const y = header ? header.play_res_y : 0;
    if (x > 0 && y > 0)
      return { width: x, height: y, origin: "the script's PlayResX × PlayResY" };
    if (y > 0)
      return { width: Math.round(y * LEGACY_ASPECT), height: y, origin: "the script's PlayResY, width at 4:3" };
    if (x > 0)
      return { width: x, height: Math.round(x / LEGACY_ASPECT), origin: "the script's PlayResX, height at 4:3" };
    return {
      width: DEFAULT_FRAME.width, height: DEFAULT_FRAME.height,
      origin: "the default 16:9 frame (the file gives no PlayRes); the library's default style is drawn at this size",
    };
  }

  // ---- time: which entries show, and the line-level animations -----------

  // When an entry leaves the screen: its end, or for an entry without an end
  // time (SAMI) the start of the next entry.
  function assignEndTimes(entries, timelineEnd) {
    for (let i = 0; i < entries.length; i++) {
      const e = entries[i];
      if (e.end_ms !== null)
        e.until = e.end_ms;
      else
        e.until = i + 1 < entries.length ? entries[i + 1].start_ms : timelineEnd;
    }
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

  // ---- the look of a run -------------------------------------------------

  const fontHeights = new Map();

  // The font is sized so that its ascent plus descent is font_size script
  // pixels, the SubStation convention; this is the pixel size per unit.
  function fontUnit(ctx, name) {
    if (!fontHeights.has(name)) {
      ctx.font = FONT_PROBE_PX + "px " + fontFamily(name);
      const m = ctx.measureText("Hg");
      const height = (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) || FONT_PROBE_PX;
      fontHeights.set(name, { unit: FONT_PROBE_PX / height, ascent: m.fontBoundingBoxAscent / height });
    }
    return fontHeights.get(name);
  }

  // A CSS font family list: the record's name as a quoted string, then a
  // generic family for names the machine does not have.
  function fontFamily(name) {
    const quoted = String(name === null ? "" : name).replace(/[\\"]/g, "\\$&").replace(/[\n\r\f]/g, " ");
    return "\"" + quoted + "\", sans-serif";
  }

  function hasFlag(state, name) { return Array.isArray(state.flags) && state.flags.indexOf(name) >= 0; }

  // A run's rotation about z in degrees, counter-clockwise: its own when a
  // tag set one, else the style's angle (which runs do not inherit). The
  // vertical angle is not turned: the output text already stacks it.
  function rotationOf(state, style) {
    if (state.rotate_z !== 0)
      return state.rotate_z;
    return style.angle === VERTICAL_ANGLE ? 0 : style.angle;
  }

  // A run's extra room after each character: its own when a tag set one,
  // else the style's spacing (which runs do not inherit either).
  function spacingOf(state, style) {
    return state.spacing !== 0 ? state.spacing : style.spacing;
  }

  function applyFont(ctx, state, style) {
    const unit = fontUnit(ctx, state.font_name);
    const px = Math.max(0, state.font_size) * unit.unit;
    ctx.font = (hasFlag(state, "italic") ? "italic " : "") + (hasFlag(state, "bold") ? "bold " : "") + px + "px " +
      fontFamily(state.font_name);
    ctx.letterSpacing = Math.max(0, spacingOf(state, style)) + "px";
    return { height: Math.max(0, state.font_size), ascent: Math.max(0, state.font_size) * unit.ascent };
  }

  function cssColour(text, opacity) {
    const c = parseColour(text);
    return "rgba(" + c.r + "," + c.g + "," + c.b + "," + (c.a / ALPHA_MAX) * opacity + ")";
  }

  // ---- layout: pieces of runs in lines, wrapped where the style says -----

  // Cuts the runs into pieces at spaces and at line breaks (a space is a
  // piece of its own), each measured in its run's look at t.
  function measurePieces(ctx, rebuilt, t) {
    const lines = [[]];
    rebuilt.runs.forEach(function (run, runIndex) {
      const state = stateAt(run, t);
      const parts = run.text.split(/(\n| )/);
      for (const part of parts) {
        if (part === "")
          continue;
        if (part === "\n") {
          lines.push([]);
          continue;
        }
        const metrics = applyFont(ctx, state, rebuilt.style);
        const width = ctx.measureText(part).width * state.scale_x / 100;
        lines[lines.length - 1].push({
          text: part, run: run, runIndex: runIndex, state: state, width: width,
          height: metrics.height * state.scale_y / 100, ascent: metrics.ascent * state.scale_y / 100,
          space: part === " ",
        });
      }
    });
    return lines;
  }

  function widthOf(pieces) {
    let w = 0;
    for (const piece of pieces)
      w += piece.width;
    return w;
  }

  // Greedy wrapping: as many words on each line as fit in maxWidth. A word
  // (the pieces between two spaces, of one run or of several) is not cut.
  function wrapGreedy(pieces, maxWidth) {
    const lines = [];
    let current = [], width = 0;
    for (const word of groupWords(pieces)) {
      const wordWidth = widthOf(word);
      if (!word[0].space && current.length && width + wordWidth > maxWidth) {
        lines.push(current);
        current = [];
        width = 0;
      }
      if (word[0].space && current.length === 0 && lines.length)
        continue;
      current = current.concat(word);
      width += wordWidth;
    }
    lines.push(current);
    return lines.map(trimSpaces);
  }

  function groupWords(pieces) {
    const words = [];
    for (const piece of pieces) {
      const last = words[words.length - 1];
      if (last && !piece.space && !last[0].space)
        last.push(piece);
      else
        words.push([piece]);
    }
    return words;
  }

  function trimSpaces(pieces) {
    let begin = 0, end = pieces.length;
    while (begin < end && pieces[begin].space)
      begin++;
    while (end > begin && pieces[end - 1].space)
      end--;
    return pieces.slice(begin, end);
  }

  // Smart wrapping: as many lines as greedy wrapping needs, made as even as
  // possible; smart_lower fills from the end so the lower line is wider.
  function wrapEven(pieces, maxWidth, lowerWider) {
    const order = lowerWider ? pieces.slice().reverse() : pieces;
    const count = wrapGreedy(order, maxWidth).length;
    let low = 0, high = maxWidth;
    for (let i = 0; i < 20; i++) {
      const middle = (low + high) / 2;
      if (wrapGreedy(order, middle).length > count)
        low = middle;
      else
        high = middle;
    }
    const lines = wrapGreedy(order, high);
    return lowerWider ? lines.reverse().map(function (l) { return l.reverse(); }) : lines;
  }

  function wrapLine(pieces, wrapStyle, maxWidth) {
    if (wrapStyle === "none" || widthOf(pieces) <= maxWidth)
      return [trimSpaces(pieces)];
    if (wrapStyle === "end_of_line")
      return wrapGreedy(pieces, maxWidth);
    return wrapEven(pieces, maxWidth, wrapStyle === "smart_lower");
  }

  function lineBox(pieces) {
    let height = 0, ascent = 0;
    for (const piece of pieces) {
      height = Math.max(height, piece.height);
      ascent = Math.max(ascent, piece.ascent);
    }
    return { pieces: pieces, width: widthOf(pieces), height: height, ascent: ascent };
  }

  // ---- placement ---------------------------------------------------------

  // The vertical margins: margin_v when the style has one, else the top and
  // bottom margins (the library's default style carries those).
  function verticalMargins(style) {
    if (style.margin_v !== 0)
      return { top: style.margin_v, bottom: style.margin_v };
    return { top: style.margin_t, bottom: style.margin_b };
  }

  // The anchor point and the block's top-left corner: pos or move anchored
  // by the alignment, else the alignment inside the frame's margins.
  function placeBlock(style, frame, position, width, height) {
    let x, y;
    if (position) {
      x = position.x;
      y = position.y;
    } else {
      const margins = verticalMargins(style);
      x = style.halign === "left" ? style.margin_l : style.halign === "right" ? frame.width - style.margin_r
        : (style.margin_l + frame.width - style.margin_r) / 2;
      y = style.valign === "top" ? margins.top : style.valign === "middle" ? frame.height / 2
        : frame.height - margins.bottom;
    }
    const left = style.halign === "left" ? x : style.halign === "right" ? x - width : x - width / 2;
    const top = style.valign === "top" ? y : style.valign === "middle" ? y - height / 2 : y - height;
    return { anchorX: x, anchorY: y, left: left, top: top };
  }

  // ---- drawing -----------------------------------------------------------

  // Calls draw(ctx) in the piece's own coordinates: the baseline at y 0, its
  // scale applied, turned about the line's anchor.
  function inPieceSpace(ctx, style, placed, draw) {
    ctx.save();
    ctx.translate(placed.anchorX, placed.anchorY);
    ctx.rotate(-rotationOf(placed.piece.state, style) * Math.PI / 180);
    ctx.translate(placed.x - placed.anchorX, placed.baseline - placed.anchorY);
    ctx.scale(placed.piece.state.scale_x / 100, placed.piece.state.scale_y / 100);
    applyFont(ctx, placed.piece.state, style);
    draw(ctx);
    ctx.restore();
  }

  function shadowPass(ctx, style, placed, opacity) {
    const s = placed.piece.state;
    if (s.shadow <= 0)
      return;
    ctx.save();
    ctx.translate(s.shadow, s.shadow);
    inPieceSpace(ctx, style, placed, function (c) {
      c.fillStyle = c.strokeStyle = cssColour(s.back_colour, opacity);
      if (style.border_style === "opaque_box") {
        boxPath(c, placed, s);
        c.fill();
        return;
      }
      if (s.border > 0 && placed.karaoke.outline) {
        c.lineWidth = s.border * 2;
        c.lineJoin = "round";
        c.strokeText(placed.piece.text, 0, 0);
      }
      c.fillText(placed.piece.text, 0, 0);
    });
    ctx.restore();
  }

  // The opaque box: the piece's extent grown by the border width.
  function boxPath(c, placed, s) {
    const pad = Math.max(0, s.border);
    const sx = s.scale_x / 100 || 1, sy = s.scale_y / 100 || 1;
    const width = placed.piece.width / sx;
    c.beginPath();
    c.rect(-pad / sx, -placed.piece.ascent / sy - pad / sy, width + 2 * pad / sx, placed.piece.height / sy + 2 * pad / sy);
  }

  function outlinePass(ctx, style, placed, opacity) {
    const s = placed.piece.state;
    inPieceSpace(ctx, style, placed, function (c) {
      c.fillStyle = c.strokeStyle = cssColour(s.outline_colour, opacity);
      if (style.border_style === "opaque_box") {
        boxPath(c, placed, s);
        c.fill();
      } else if (s.border > 0 && placed.karaoke.outline) {
        c.lineWidth = s.border * 2;
        c.lineJoin = "round";
        c.strokeText(placed.piece.text, 0, 0);
      }
    });
  }

  // The fill: primary colour over its share of the run (karaoke), the rest
  // in secondary colour; underline and strike-out in the same colours.
  function fillPass(ctx, style, placed, opacity) {
    const s = placed.piece.state;
    inPieceSpace(ctx, style, placed, function (c) {
      const width = placed.piece.width / (s.scale_x / 100 || 1);
      const split = Math.max(0, Math.min(width, (placed.sweepX - placed.runOffset) / (s.scale_x / 100 || 1)));
      const parts = [[s.primary_colour, 0, split], [s.secondary_colour, split, width]];
      for (const part of parts) {
        if (part[2] <= part[1])
          continue;
        c.save();
        c.beginPath();
        c.rect(part[1], -placed.piece.height * 4, part[2] - part[1], placed.piece.height * 8);
        c.clip();
        c.fillStyle = cssColour(part[0], opacity);
        c.fillText(placed.piece.text, 0, 0);
        drawDecorations(c, s, width);
        c.restore();
      }
    });
  }

  function drawDecorations(c, s, width) {
    const size = s.font_size;
    const thickness = Math.max(1, size * DECORATION_THICKNESS);
    if (hasFlag(s, "underline"))
      c.fillRect(0, size * UNDERLINE_OFFSET, width, thickness);
    if (hasFlag(s, "strikeout"))
      c.fillRect(0, size * STRIKE_OFFSET, width, thickness);
  }

  // Lays out one entry at t and draws it: shadows, then outlines or boxes,
  // then fills, so that no outline covers a neighbour's fill.
  function drawEntry(ctx, frame, rebuilt, t) {
    const style = rebuilt.style;
    const line = rebuilt.line;
    const opacity = fadeAt(line, t) / ALPHA_MAX * (style.alpha_level / ALPHA_MAX);
    const maxWidth = Math.max(1, frame.width - style.margin_l - style.margin_r);
    const boxes = [];
    for (const pieces of measurePieces(ctx, rebuilt, t)) {
      for (const wrapped of wrapLine(pieces, line.wrap_style, maxWidth))
        boxes.push(lineBox(wrapped));
    }
    let width = 0, height = 0;
    for (const box of boxes) {
      width = Math.max(width, box.width);
      height += box.height;
    }
    const block = placeBlock(style, frame, positionAt(line, t), width, height);
    const placedPieces = placePieces(style, block, boxes, width, t);
    for (const pass of [shadowPass, outlinePass, fillPass]) {
      for (const placed of placedPieces)
        pass(ctx, style, placed, opacity);
    }
  }

  // Where every piece goes, with its share of its run's karaoke sweep.
  function placePieces(style, block, boxes, blockWidth, t) {
    const runWidths = new Map(), runOffsets = new Map();
    for (const box of boxes) {
      for (const piece of box.pieces)
        runWidths.set(piece.runIndex, (runWidths.get(piece.runIndex) || 0) + piece.width);
    }
    const placed = [];
    let y = block.top;
    for (const box of boxes) {
      let x = style.halign === "left" ? block.left : style.halign === "right" ? block.left + blockWidth - box.width
        : block.left + (blockWidth - box.width) / 2;
      for (const piece of box.pieces) {
        const offset = runOffsets.get(piece.runIndex) || 0;
        const karaoke = karaokeAt(piece.run, t);
        placed.push({
          piece: piece, x: x, baseline: y + box.ascent, anchorX: block.anchorX, anchorY: block.anchorY,
          karaoke: karaoke, runOffset: offset, sweepX: karaoke.primaryShare * runWidths.get(piece.runIndex),
        });
        runOffsets.set(piece.runIndex, offset + piece.width);
        x += piece.width;
      }
      y += box.height;
    }
    return placed;
  }

  // ---- what the page leaves out -------------------------------------------

  // Fields of an entry that carry something the page does not draw.
  function notDrawn(rebuilt) {
    const notes = [];
    if (rebuilt.style.angle === VERTICAL_ANGLE)
      notes.push("vertical text: shown as the output text stacks it, one character a line, not turned");
    for (const run of rebuilt.runs) {
      const states = [run.state].concat(run.transforms.map(function (t) { return Object.assign({}, run.state, t.changes); }));
      for (const s of states) {
        if (s.rotate_x !== 0 || s.rotate_y !== 0)
          addOnce(notes, "rotation about x or y (rotate_x " + s.rotate_x + ", rotate_y " + s.rotate_y + ")");
      }
      for (const t of run.transforms) {
        for (const field of ["flags", "font_name"]) {
          if (field in t.changes)
            addOnce(notes, "a transform's " + field + " (it cannot change gradually)");
        }
      }
      if ("flags_code" in run.state)
        addOnce(notes, "flag bits without a name (" + run.state.flags_code + ")");
    }
    // Code 0 is a header without WrapStyle: smart, as the library's default.
    if (rebuilt.line.wrap_style === "unknown" && rebuilt.line.wrap_style_code !== 0)
      notes.push("wrap style code " + rebuilt.line.wrap_style_code + " (drawn as smart)");
    return notes;
  }

  function addOnce(list, text) {
    if (list.indexOf(text) < 0)
      list.push(text);
  }

  // ---- the page ----------------------------------------------------------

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
      drawable.forEach(function (e) {
        if (e.start_ms <= now && now < e.until)
          drawEntry(ctx, frame, rebuilt.get(e), now);
      });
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
    const fileNotes = ["collisions", "the font character set (encoding)", "relative_to"];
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
})();
