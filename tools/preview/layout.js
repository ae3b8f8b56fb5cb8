// SPDX-License-Identifier: MIT
// Layout: the runs cut into pieces, set in lines, wrapped as the line's
// wrap style says, and the block placed in the frame.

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

// Entries on screen at once whose blocks, grown by their borders, would
// overlap are moved apart, as the drawing library does it: in order of
// layer, start and list order, within a layer, bottom-aligned ones upwards
// and the others downwards (the reverse with Reverse collisions); lines
// with a position neither move nor push. Only the blocks' sizes, from the
// browser's font metrics, differ from the library's.
function moveApart(laidOut, collisions) {
  const claim = function (e) {
    return {
      x0: e.block.left - e.border, y0: e.block.top - e.border,
      x1: e.block.left + e.width + e.border, y1: e.block.top + e.height + e.border,
    };
  };
  const overlap = function (a0, a1, b0, b1) { return a0 < b1 && b0 < a1; };
  const order = laidOut.slice().sort(function (a, b) {
    return (a.layer - b.layer) || (a.start - b.start) || (a.order - b.order);
  });
  order.forEach(function (p, i) {
    if (p.positioned)
      return;
    const bottom = p.rebuilt.style.valign === "bottom";
    const up = collisions === "reverse" ? !bottom : bottom;
    for (let round = 0; round <= i; round++) {
      let moved = false;
      for (let j = 0; j < i; j++) {
        const q = order[j];
        if (q.positioned || q.layer !== p.layer)
          continue;
        const a = claim(p), b = claim(q);
        if (!overlap(a.x0, a.x1, b.x0, b.x1) || !overlap(a.y0, a.y1, b.y0, b.y1))
          continue;
        const dy = up ? b.y0 - a.y1 : b.y1 - a.y0;
        p.block.top += dy;
        p.block.anchorY += dy;
        moved = true;
      }
      if (!moved)
        break;
    }
  });
  return order;
}
