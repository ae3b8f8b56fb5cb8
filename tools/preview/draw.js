// SPDX-License-Identifier: MIT
// Drawing one entry at an instant, pass by pass, and the list of what the
// page cannot draw.

const UNDERLINE_OFFSET = 0.1; // below the baseline, in font heights
const STRIKE_OFFSET = -0.3; // above the baseline, in font heights
const DECORATION_THICKNESS = 0.06;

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

// The shadow of a piece: its glyphs with their outline (or its box),
// moved shadow right and down. It keeps the border's shape while an outline
// karaoke syllable not yet reached hides the border itself. A tilted piece's
// shadow is moved on the frame after the tilt (placed.shadowOnFrame).
function shadowShape(c, style, placed) {
  const s = placed.piece.state;
  const offset = placed.shadowOnFrame ? 0 : s.shadow;
  c.save();
  c.translate(offset, offset);
  inPieceSpace(c, style, placed, function (c) {
    if (style.border_style === "opaque_box") {
      boxPath(c, placed, s);
      c.fill();
      return;
    }
    if (s.border > 0)
      paintGlyphs(c, placed, true);
    paintGlyphs(c, placed, false);
  });
  c.restore();
}

// The outline of a piece's glyphs, or its opaque box.
function outlineShape(c, style, placed) {
  const s = placed.piece.state;
  inPieceSpace(c, style, placed, function (c) {
    if (style.border_style === "opaque_box") {
      boxPath(c, placed, s);
      c.fill();
    } else {
      paintGlyphs(c, placed, true);
    }
  });
}

// The opaque box: the piece's extent grown by the border width.
function boxPath(c, placed, s) {
  const pad = Math.max(0, s.border);
  const sx = s.scale_x / 100 || 1, sy = s.scale_y / 100 || 1;
  const width = unscaledWidth(placed);
  c.beginPath();
  c.rect(-pad / sx, -placed.piece.ascent / sy - pad / sy, width + 2 * pad / sx, placed.piece.height / sy + 2 * pad / sy);
}

// The two layers under the fills: the colour each piece gives a layer
// (null: nothing of it there), and its shape.
const SHADOW_LAYER = {
  colourOf: function (style, placed) { return placed.piece.state.shadow > 0 ? placed.piece.state.back_colour : null; },
  shape: shadowShape,
};
const OUTLINE_LAYER = {
  colourOf: function (style, placed) {
    const s = placed.piece.state;
    const drawn = style.border_style === "opaque_box" || (s.border > 0 && placed.karaoke.outline);
    return drawn ? s.outline_colour : null;
  },
  shape: outlineShape,
};

// Draws one layer of an entry a colour at a time. A translucent colour's
// shapes go opaque on a scratch canvas, then that canvas onto the frame at
// the colour's opacity: where shapes overlap (a glyph and its outline in
// the shadow, the boxes of neighbouring pieces) the layer is then no darker
// than elsewhere. cut (optional) takes coverage away on the scratch canvas
// before it goes onto the frame.
function drawLayer(ctx, style, placedPieces, layer, opacity, cut) {
  const groups = new Map();
  for (const placed of placedPieces) {
    const colour = layer.colourOf(style, placed);
    if (colour === null)
      continue;
    if (!groups.has(colour))
      groups.set(colour, []);
    groups.get(colour).push(placed);
  }
  for (const [colour, group] of groups) {
    const c = parseColour(colour);
    if (c.a === 0 || opacity === 0)
      continue;
    if (c.a === ALPHA_MAX && opacity === 1 && !cut) {
      // Opaque: overlaps cannot show, so no scratch canvas is needed.
      ctx.fillStyle = ctx.strokeStyle = cssColour(colour, 1);
      for (const placed of group)
        layer.shape(ctx, style, placed);
      continue;
    }
    const scratch = scratchFor(ctx);
    scratch.setTransform(ctx.getTransform());
    scratch.fillStyle = scratch.strokeStyle = "rgb(" + c.r + "," + c.g + "," + c.b + ")";
    for (const placed of group)
      layer.shape(scratch, style, placed);
    if (cut)
      cut(scratch);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = c.a / ALPHA_MAX * opacity;
    ctx.drawImage(scratch.canvas, 0, 0);
    ctx.restore();
  }
}

// Scratch canvases the size of the frame's, one per use ("layer", "cut",
// "tilt", "tilted"), cleared each time one is taken.
const scratchContexts = new Map();
function scratchFor(ctx, use) {
  use = use || "layer";
  if (!scratchContexts.has(use))
    scratchContexts.set(use, document.createElement("canvas").getContext("2d", { willReadFrequently: use !== "layer" }));
  const scratch = scratchContexts.get(use);
  const canvas = scratch.canvas;
  if (canvas.width !== ctx.canvas.width || canvas.height !== ctx.canvas.height) {
    canvas.width = ctx.canvas.width;
    canvas.height = ctx.canvas.height;
  }
  scratch.setTransform(1, 0, 0, 1, 0, 0);
  scratch.clearRect(0, 0, canvas.width, canvas.height);
  return scratch;
}

// A fill lets the border show through unless it is opaque: its colours'
// alpha below opaque, or the whole line fading or at a lower alpha level.
function seeThrough(placed, opacity) {
  const s = placed.piece.state;
  return opacity < 1 || parseColour(s.primary_colour).a !== ALPHA_MAX ||
    parseColour(s.secondary_colour).a !== ALPHA_MAX;
}

// The border under see-through fills is cut away, but half of it is kept
// at the fill's soft edge (border coverage o under fill coverage f keeps
// o - f / 2 where o > f, nothing elsewhere), so that the border does not
// show through the fill and no dark seam opens along the glyph's edge.
function borderCut(ctx, style, fills) {
  return function (border) {
    const mask = scratchFor(ctx, "cut");
    mask.setTransform(ctx.getTransform());
    mask.fillStyle = "#000";
    for (const placed of fills)
      inPieceSpace(mask, style, placed, function (c) { paintGlyphs(c, placed, false); });
    const width = border.canvas.width, height = border.canvas.height;
    const o = border.getImageData(0, 0, width, height), f = mask.getImageData(0, 0, width, height).data;
    const d = o.data;
    for (let i = 3; i < d.length; i += 4) {
      if (f[i])
        d[i] = d[i] > f[i] ? d[i] - (f[i] >> 1) : 0;
    }
    border.save();
    border.setTransform(1, 0, 0, 1, 0, 0);
    border.putImageData(o, 0, 0);
    border.restore();
  };
}

// The fill: primary colour over its share of the run (karaoke), the rest
// in secondary colour; underline and strike-out in the same colours.
function fillPass(ctx, style, placed, opacity) {
  const s = placed.piece.state;
  inPieceSpace(ctx, style, placed, function (c) {
    const width = unscaledWidth(placed);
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
      paintGlyphs(c, placed, false);
      c.restore();
    }
  });
}

// The glyphs of a piece with its underline and strike-out bars, filled, or
// grown by the border on each side (so that the bars get an outline and a
// shadow as the glyphs do). The border is as wide across as along whatever
// the piece's scale: c is in the piece's scaled space, so the pen is
// divided by the scale, and under a scale that differs between x and y the
// glyphs are stamped around rings up to the border's radius instead.
function paintGlyphs(c, placed, stroke) {
  const s = placed.piece.state;
  const bars = decorationBars(s, unscaledWidth(placed));
  if (!stroke) {
    c.fillText(placed.piece.text, 0, 0);
    for (const bar of bars)
      c.fillRect(0, bar.y, bar.width, bar.height);
    return;
  }
  const sx = s.scale_x / 100 || 1, sy = s.scale_y / 100 || 1, r = s.border;
  for (const bar of bars)
    c.fillRect(-r / sx, bar.y - r / sy, bar.width + 2 * r / sx, bar.height + 2 * r / sy);
  if (sx === sy) {
    c.lineWidth = r * 2 / sx;
    c.lineJoin = "round";
    c.strokeText(placed.piece.text, 0, 0);
    return;
  }
  c.fillText(placed.piece.text, 0, 0);
  for (let ring = r; ring > 0; ring -= STAMP_RING_STEP) {
    const stamps = Math.max(8, Math.ceil(2 * Math.PI * ring / STAMP_STEP));
    for (let i = 0; i < stamps; i++) {
      const a = 2 * Math.PI * i / stamps;
      c.fillText(placed.piece.text, ring * Math.cos(a) / sx, ring * Math.sin(a) / sy);
    }
  }
}

// Stamps of a border under an uneven scale: rings this far apart, stamps
// this far apart along a ring (script pixels).
const STAMP_RING_STEP = 1;
const STAMP_STEP = 1;

function decorationBars(s, width) {
  const size = s.font_size;
  const height = Math.max(1, size * DECORATION_THICKNESS);
  const bars = [];
  if (hasFlag(s, "underline"))
    bars.push({ y: size * UNDERLINE_OFFSET, width: width, height: height });
  if (hasFlag(s, "strikeout"))
    bars.push({ y: size * STRIKE_OFFSET, width: width, height: height });
  return bars;
}

// A piece's width in its own coordinates, before its horizontal scale.
function unscaledWidth(placed) {
  return placed.piece.width / (placed.piece.state.scale_x / 100 || 1);
}

// Lays out one entry at t: its block (frame pixels) and where it is
// anchored, before colliding lines are moved apart.
function layOutEntry(ctx, frame, rebuilt, t) {
  const style = rebuilt.style;
  const line = rebuilt.line;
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
  const position = positionAt(line, t);
  let border = 0;
  for (const run of rebuilt.runs)
    border = Math.max(border, stateAt(run, t).border);
  return {
    rebuilt: rebuilt, boxes: boxes, width: width, height: height, positioned: Boolean(position),
    block: placeBlock(style, frame, position, width, height), border: border,
  };
}

// Draws a laid-out entry: shadows, then outlines or boxes, then fills, so
// that no outline covers a neighbour's fill. Pieces turned about x or y are
// drawn flat on a scratch canvas a tilt at a time, then put in perspective.
function drawEntry(ctx, laidOut, t) {
  const style = laidOut.rebuilt.style;
  const opacity = fadeAt(laidOut.rebuilt.line, t) / ALPHA_MAX * (style.alpha_level / ALPHA_MAX);
  const placedPieces = placePieces(style, laidOut.block, laidOut.boxes, laidOut.width, t);
  const tilts = new Map();
  for (const placed of placedPieces) {
    const s = placed.piece.state;
    const key = tiltKey(s);
    if (!tilts.has(key))
      tilts.set(key, []);
    tilts.get(key).push(placed);
  }
  for (const [key, group] of tilts) {
    if (key === "") {
      drawPieces(ctx, style, group, opacity);
      continue;
    }
    // The shadow is the tilted shape moved on the frame, as the drawing
    // library moves it; the border is grown before the tilt.
    const s = group[0].piece.state;
    const flat = scratchFor(ctx, "tilt");
    flat.setTransform(ctx.getTransform());
    for (const placed of group)
      placed.shadowOnFrame = true;
    drawLayer(flat, style, group, SHADOW_LAYER, opacity);
    putTilted(ctx, flat, s, group[0], s.shadow);
    flat.setTransform(1, 0, 0, 1, 0, 0);
    flat.clearRect(0, 0, flat.canvas.width, flat.canvas.height);
    flat.setTransform(ctx.getTransform());
    drawPieces(flat, style, group, opacity, true);
    putTilted(ctx, flat, s, group[0], 0);
  }
}

function tiltKey(s) {
  if (s.rotate_x % 360 === 0 && s.rotate_y % 360 === 0)
    return "";
  return s.rotate_x + "," + s.rotate_y + "," + s.shadow;
}

// The layers of some pieces of an entry (without the shadow when noShadow).
function drawPieces(ctx, style, pieces, opacity, noShadow) {
  if (!noShadow)
    drawLayer(ctx, style, pieces, SHADOW_LAYER, opacity);
  const fills = pieces.filter(function (placed) { return seeThrough(placed, opacity); });
  drawLayer(ctx, style, pieces, OUTLINE_LAYER, opacity, fills.length ? borderCut(ctx, style, fills) : null);
  for (const placed of pieces)
    fillPass(ctx, style, placed, opacity);
}

// The camera of the x and y turns: this far from the frame, in script
// pixels, in front of the line's anchor (20000 in 1/64 pixel).
const PERSPECTIVE_DISTANCE = 20000 / 64;

// Puts the flat drawing on the frame turned about x (a positive angle tilts
// the top away) and then y (a positive angle takes the right side away),
// seen from the camera, moved by shift frame pixels right and down. Each
// pixel of the result samples the flat drawing where the turn takes it from.
function putTilted(ctx, flat, s, placed, shift) {
  const m = ctx.getTransform();
  const kx = m.a, ky = m.d;
  const d = PERSPECTIVE_DISTANCE;
  const ax = placed.anchorX, ay = placed.anchorY;
  const x = s.rotate_x * Math.PI / 180, y = s.rotate_y * Math.PI / 180;
  const cx = Math.cos(x), sx = Math.sin(x), cy = Math.cos(y), sy = Math.sin(y);
  // Homogeneous: (u, v) in the plane to (P w, Q w, w) on the frame.
  const h = [cy, sx * sy, 0, 0, cx, 0, sy / d, -sx * cy / d, 1];
  const inv = invert3(h);
  if (!inv)
    return;
  const width = flat.canvas.width, height = flat.canvas.height;
  const src = flat.getImageData(0, 0, width, height).data;
  const outCtx = scratchFor(ctx, "tilted");
  const out = outCtx.createImageData(width, height);
  const o = out.data;
  for (let Y = 0; Y < height; Y++) {
    const q = (Y + 0.5) / ky - ay - shift;
    for (let X = 0; X < width; X++) {
      const p = (X + 0.5) / kx - ax - shift;
      const w = inv[6] * p + inv[7] * q + inv[8];
      if (w <= 0)
        continue;
      const u = (inv[0] * p + inv[1] * q + inv[2]) / w, v = (inv[3] * p + inv[4] * q + inv[5]) / w;
      if (h[6] * u + h[7] * v + 1 < 0.05)
        continue; // behind the camera
      sample(src, width, height, (ax + u) * kx - 0.5, (ay + v) * ky - 0.5, o, (Y * width + X) * 4);
    }
  }
  outCtx.putImageData(out, 0, 0);
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.drawImage(outCtx.canvas, 0, 0);
  ctx.restore();
}

// Bilinear sample of straight-alpha pixels, weighted by alpha.
function sample(src, width, height, fx, fy, out, at) {
  const x0 = Math.floor(fx), y0 = Math.floor(fy);
  if (x0 < -1 || y0 < -1 || x0 >= width || y0 >= height)
    return;
  const ax = fx - x0, ay = fy - y0;
  let r = 0, g = 0, b = 0, a = 0;
  for (let j = 0; j < 2; j++) {
    const yy = y0 + j;
    if (yy < 0 || yy >= height)
      continue;
    for (let i = 0; i < 2; i++) {
      const xx = x0 + i;
      if (xx < 0 || xx >= width)
        continue;
      const k = (i ? ax : 1 - ax) * (j ? ay : 1 - ay) * src[(yy * width + xx) * 4 + 3];
      const n = (yy * width + xx) * 4;
      r += src[n] * k, g += src[n + 1] * k, b += src[n + 2] * k, a += k;
    }
  }
  if (a <= 0)
    return;
  out[at] = r / a, out[at + 1] = g / a, out[at + 2] = b / a, out[at + 3] = a;
}

function invert3(m) {
  const [a, b, c, d, e, f, g, h, i] = m;
  const A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const det = a * A + b * B + c * C;
  if (Math.abs(det) < 1e-12)
    return null;
  return [A / det, -(b * i - c * h) / det, (b * f - c * e) / det,
    B / det, (a * i - c * g) / det, -(a * f - c * d) / det,
    C / det, -(a * h - b * g) / det, (a * e - b * d) / det];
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

// Style fields whose code has no name, and what the page draws instead.
const UNNAMED_STYLE_CODES = [
  { field: "halign", label: "horizontal alignment", drawnAs: "center" },
  { field: "valign", label: "vertical alignment", drawnAs: "bottom" },
  { field: "border_style", label: "border style", drawnAs: "outline" },
];

// Fields of an entry that carry something the page does not draw.
function notDrawn(rebuilt) {
  if (rebuilt.rateLine)
    return ["the file's frame rate line, not a subtitle"];
  const notes = [];
  if (rebuilt.style.angle === VERTICAL_ANGLE)
    notes.push("vertical text: shown as the output text stacks it, one character a line, not turned");
  for (const run of rebuilt.runs) {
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
  for (const coded of UNNAMED_STYLE_CODES) {
    if (rebuilt.style[coded.field] === "unknown")
      notes.push(coded.label + " code " + rebuilt.style[coded.field + "_code"] + " (drawn as " + coded.drawnAs + ")");
  }
  return notes;
}

function addOnce(list, text) {
  if (list.indexOf(text) < 0)
    list.push(text);
}
