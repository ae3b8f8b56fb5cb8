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
// moved shadow right and down.
function shadowShape(c, style, placed) {
  const s = placed.piece.state;
  c.save();
  c.translate(s.shadow, s.shadow);
  inPieceSpace(c, style, placed, function (c) {
    if (style.border_style === "opaque_box") {
      boxPath(c, placed, s);
      c.fill();
      return;
    }
    if (s.border > 0 && placed.karaoke.outline)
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
// than elsewhere.
function drawLayer(ctx, style, placedPieces, layer, opacity) {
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
    if (c.a === ALPHA_MAX && opacity === 1) {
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
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = c.a / ALPHA_MAX * opacity;
    ctx.drawImage(scratch.canvas, 0, 0);
    ctx.restore();
  }
}

// One scratch canvas the size of the frame's, cleared for each use.
let scratchContext = null;
function scratchFor(ctx) {
  if (!scratchContext)
    scratchContext = document.createElement("canvas").getContext("2d");
  const canvas = scratchContext.canvas;
  if (canvas.width !== ctx.canvas.width || canvas.height !== ctx.canvas.height) {
    canvas.width = ctx.canvas.width;
    canvas.height = ctx.canvas.height;
  }
  scratchContext.setTransform(1, 0, 0, 1, 0, 0);
  scratchContext.clearRect(0, 0, canvas.width, canvas.height);
  return scratchContext;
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
// stroked border wide on each side (so that the bars get an outline and a
// shadow as the glyphs do).
function paintGlyphs(c, placed, stroke) {
  const s = placed.piece.state;
  const bars = decorationBars(s, unscaledWidth(placed));
  if (!stroke) {
    c.fillText(placed.piece.text, 0, 0);
    for (const bar of bars)
      c.fillRect(0, bar.y, bar.width, bar.height);
    return;
  }
  c.lineWidth = s.border * 2;
  c.lineJoin = "round";
  c.strokeText(placed.piece.text, 0, 0);
  for (const bar of bars)
    c.strokeRect(0, bar.y, bar.width, bar.height);
}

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
// that no outline covers a neighbour's fill.
function drawEntry(ctx, laidOut, t) {
  const style = laidOut.rebuilt.style;
  const opacity = fadeAt(laidOut.rebuilt.line, t) / ALPHA_MAX * (style.alpha_level / ALPHA_MAX);
  const placedPieces = placePieces(style, laidOut.block, laidOut.boxes, laidOut.width, t);
  drawLayer(ctx, style, placedPieces, SHADOW_LAYER, opacity);
  drawLayer(ctx, style, placedPieces, OUTLINE_LAYER, opacity);
  for (const placed of placedPieces)
    fillPass(ctx, style, placed, opacity);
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
