/* The view of the page of korvane2-inspect --html. The bodies embedded in the page are
   drawn as discs by a small rasteriser with a depth buffer, and the arrows and lines as
   runs of pixels, into the pixels of a 2D canvas (no WebGL needed), turned by dragging and zoomed by the wheel. The projection,
   the sizes of the discs and the address that fixes a view are those documented in
   src/inspect/exports/html_page.hpp. Once a frame is drawn, the status element holds
   data-drawn (frames drawn), data-bodies (bodies whose centre falls on the canvas),
   data-rings, data-view, data-zoom and data-canvas (width x height in CSS pixels);
   with #bench=N it turns the structure for N frames and adds data-frame-ms, the mean
   time to draw one. */
(function () {
  'use strict';

  const status = document.getElementById('status');
  const data = JSON.parse(document.getElementById('structure').textContent);
  const count = data.bodies;

  function float32s(text) {
    const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return new Float32Array(bytes.buffer);
  }
  const mass = float32s(data.mass);
  const position = float32s(data.position);
  const velocity = float32s(data.velocity);
  const radius = float32s(data.radius);

  /* Colours as the canvas's pixels hold them: bytes R, G, B, A in memory. */
  function packed(hex) {
    const v = parseInt(hex.slice(1), 16);
    return (0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | ((v >> 16) & 0xff)) >>> 0;
  }
  const background = packed('#ffffff');
  const ink = '#333333';

  /* The legend entry of every body: the central body, its ring, or the unlisted bodies. */
  const legend = data.legend;
  const entryOfRing = new Map(legend.map((entry, i) => [entry.ring, i]));
  const entryColour = new Uint32Array(legend.map((entry) => packed(entry.colour)));
  const shown = new Uint8Array(legend.length).fill(1);
  const ringOf = new Int32Array(count);
  const entryOf = new Int32Array(count);
  const runs = [];
  {
    let first = 0;
    for (const [ring, n] of data.ringRuns) {
      runs.push({ ring: ring, entry: entryOfRing.get(ring), first: first, end: first + n });
      ringOf.fill(ring, first, first + n);
      entryOf.fill(entryOfRing.get(ring), first, first + n);
      first += n;
    }
  }

  /* The largest distance from the origin, the disc diameters and the largest speed. */
  function length(v, j) {
    return Math.hypot(v[3 * j], v[3 * j + 1], v[3 * j + 2]);
  }
  let extent = 0;
  let smallest = Infinity;
  let fastest = 0;
  for (let j = 0; j < count; j++) {
    const d = length(position, j);
    const speed = length(velocity, j);
    if (d > extent && Number.isFinite(d)) extent = d;
    if (radius[j] > 0 && radius[j] < smallest) smallest = radius[j];
    if (speed > fastest && Number.isFinite(speed)) fastest = speed;
  }
  if (!(extent > 0)) extent = 1;
  const diameter = new Float32Array(count);
  for (let j = 0; j < count; j++) diameter[j] = radius[j] > 0 ? Math.min(16, Math.max(4, (4 * radius[j]) / smallest)) : 4;

  /* Views as rows: the screen's right, up and towards the viewer, in the file's axes. */
  const views = {
    x: [[0, 1, 0], [0, 0, 1], [1, 0, 0]],
    y: [[1, 0, 0], [0, 0, 1], [0, -1, 0]],
    z: [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
    oblique: [[1, 0, 0], [0, 0.5, Math.sqrt(3) / 2], [0, -Math.sqrt(3) / 2, 0.5]],
  };
  function address() {
    const params = new URLSearchParams(location.hash.slice(1));
    const view = Object.hasOwn(views, params.get('view')) ? params.get('view') : 'oblique';
    const zoom = Number(params.get('zoom'));
    return {
      view: view,
      zoom: zoom > 0 && Number.isFinite(zoom) ? zoom : 1,
      arrows: params.get('arrows') === '1',
      order: params.get('order') === '1',
      bench: Math.max(0, Math.floor(Number(params.get('bench')) || 0)),
    };
  }
  let start = null;
  let turn = null;
  let zoom = 1;
  let viewName = '';

  const arrowsBox = document.getElementById('arrows');
  const orderBox = document.getElementById('order');
  if (data.rings === 0) document.getElementById('order-label').style.display = 'none';

  /* The first view: the view and the zoom the address asks for. */
  function showStart() {
    show(start.view);
    zoom = start.zoom;
  }
  /* The first view and the toggles of the page's address. */
  function takeAddress() {
    start = address();
    showStart();
    arrowsBox.checked = start.arrows;
    orderBox.checked = start.order && data.rings > 0;
  }
  takeAddress();

  const canvas = document.getElementById('view');
  const pointer = document.getElementById('pointer');
  /* The canvas is kept in main memory: its pixels are written whole at every frame. */
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const pointerContext = pointer.getContext('2d');
  const screenX = new Float32Array(count);
  const screenY = new Float32Array(count);
  let image = null;
  let pixels = null;
  let depth = null;
  let bodyAt = null;
  let frameWidth = 1;
  let frameHeight = 1;
  let ratio = 1;
  let cssWidth = 0;
  let cssHeight = 0;
  let frames = 0;

  function fit() {
    ratio = window.devicePixelRatio || 1;
    cssWidth = canvas.clientWidth;
    cssHeight = canvas.clientHeight;
    const w = Math.max(1, Math.round(cssWidth * ratio));
    const h = Math.max(1, Math.round(cssHeight * ratio));
    if (image && frameWidth === w && frameHeight === h) return;
    frameWidth = w;
    frameHeight = h;
    canvas.width = pointer.width = w;
    canvas.height = pointer.height = h;
    image = context.createImageData(w, h);
    pixels = new Uint32Array(image.data.buffer);
    depth = new Float32Array(w * h);
    bodyAt = new Int32Array(w * h);
  }

  /* Every shown body as a disc into the frame's pixels, nearer bodies in front; returns
     the bodies whose centre falls on the canvas. */
  function rasterise(scale) {
    const w = frameWidth;
    const h = frameHeight;
    const [r, u, t] = turn;
    pixels.fill(background);
    depth.fill(-Infinity);
    bodyAt.fill(-1);
    let drawn = 0;
    for (let j = 0; j < count; j++) {
      const x = position[3 * j];
      const y = position[3 * j + 1];
      const z = position[3 * j + 2];
      const sx = w / 2 + scale * (r[0] * x + r[1] * y + r[2] * z);
      const sy = h / 2 - scale * (u[0] * x + u[1] * y + u[2] * z);
      screenX[j] = sx;
      screenY[j] = sy;
      if (!shown[entryOf[j]]) continue;
      if (sx >= 0 && sx < w && sy >= 0 && sy < h) drawn++;
      const d = t[0] * x + t[1] * y + t[2] * z;
      const half = (diameter[j] * ratio) / 2;
      const colour = entryColour[entryOf[j]];
      const top = Math.max(0, Math.floor(sy - half));
      const bottom = Math.min(h - 1, Math.floor(sy + half));
      const left = Math.max(0, Math.floor(sx - half));
      const right = Math.min(w - 1, Math.floor(sx + half));
      for (let py = top; py <= bottom; py++) {
        const dy = py + 0.5 - sy;
        for (let px = left; px <= right; px++) {
          const dx = px + 0.5 - sx;
          const at = py * w + px;
          if (dx * dx + dy * dy > half * half || d <= depth[at]) continue;
          depth[at] = d;
          pixels[at] = colour;
          bodyAt[at] = j;
        }
      }
    }
    return drawn;
  }

  /* A line one pixel wide into the frame's pixels, over the bodies, clipped to the canvas
     (Liang and Barsky), every pixel of it mixed with the one under it by `weight` / 256. */
  let clipStart = 0;
  let clipEnd = 1;
  function clip(p, q) {
    if (p === 0) return q >= 0;
    const r = q / p;
    if (p < 0) clipStart = Math.max(clipStart, r);
    else clipEnd = Math.min(clipEnd, r);
    return clipStart <= clipEnd;
  }
  function line(x0, y0, x1, y1, colour, weight) {
    const w = frameWidth;
    const dx = x1 - x0;
    const dy = y1 - y0;
    clipStart = 0;
    clipEnd = 1;
    if (!(clip(-dx, x0) && clip(dx, w - 0.001 - x0) && clip(-dy, y0) && clip(dy, frameHeight - 0.001 - y0))) return;
    const ax = x0 + clipStart * dx;
    const ay = y0 + clipStart * dy;
    const bx = x0 + clipEnd * dx;
    const by = y0 + clipEnd * dy;
    /* Inside the canvas every coordinate is at least 0, where | 0 rounds down. */
    const steps = Math.max(1, Math.ceil(Math.max(Math.abs(bx - ax), Math.abs(by - ay))));
    const stepX = (bx - ax) / steps;
    const stepY = (by - ay) / steps;
    let x = ax;
    let y = ay;
    for (let i = 0; i <= steps; i++, x += stepX, y += stepY) {
      const at = (y | 0) * w + (x | 0);
      if (weight === 256) {
        pixels[at] = colour;
        continue;
      }
      const under = pixels[at];
      let mixed = 0xff000000;
      for (let shift = 0; shift < 24; shift += 8) {
        const a = (under >>> shift) & 0xff;
        const b = (colour >>> shift) & 0xff;
        mixed |= (a + (((b - a) * weight) >> 8)) << shift;
      }
      pixels[at] = mixed >>> 0;
    }
  }

  /* Each shown ring's bodies in their order in the file, as a polyline. */
  function drawOrder() {
    for (const run of runs) {
      if (run.ring < 1 || !shown[run.entry]) continue;
      const colour = entryColour[run.entry];
      for (let j = run.first + 1; j < run.end; j++) line(screenX[j - 1], screenY[j - 1], screenX[j], screenY[j], colour, 160);
    }
  }

  /* Velocities as arrows: the fastest body's is 8 % of the extent long. */
  function drawArrows(scale) {
    if (!(fastest > 0)) return;
    const [r, u] = turn;
    const k = (scale * 0.08 * extent) / fastest;
    const head = 4 * ratio;
    for (const run of runs) {
      if (!shown[run.entry]) continue;
      const colour = entryColour[run.entry];
      for (let j = run.first; j < run.end; j++) {
        const vx = velocity[3 * j];
        const vy = velocity[3 * j + 1];
        const vz = velocity[3 * j + 2];
        const ax = k * (r[0] * vx + r[1] * vy + r[2] * vz);
        const ay = -k * (u[0] * vx + u[1] * vy + u[2] * vz);
        const along = Math.sqrt(ax * ax + ay * ay);
        if (!(along > 0)) continue;
        const tipX = screenX[j] + ax;
        const tipY = screenY[j] + ay;
        const size = Math.min(head, 0.4 * along);
        const bx = (ax / along) * size;
        const by = (ay / along) * size;
        line(screenX[j], screenY[j], tipX, tipY, colour, 256);
        line(tipX, tipY, tipX - bx - 0.5 * by, tipY - by + 0.5 * bx, colour, 256);
        line(tipX, tipY, tipX - bx + 0.5 * by, tipY - by - 0.5 * bx, colour, 256);
      }
    }
  }

  /* The numbers of the scale bar: 1, 2 or 5 times a power of ten. */
  function tidyBelow(v) {
    const decade = Math.pow(10, Math.floor(Math.log10(v)));
    for (const f of [5, 2, 1]) if (f * decade <= v) return f * decade;
    return decade;
  }
  function shortNumber(v) {
    return String(Number(v.toPrecision(4)));
  }

  /* In CSS pixels: the mark of the central body, the axes and the scale bar. */
  function drawGuides(scale) {
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.strokeStyle = ink;
    context.fillStyle = ink;
    context.lineWidth = 1.5;
    if (shown[entryOf[0]]) {
      context.beginPath();
      context.arc(screenX[0] / ratio, screenY[0] / ratio, diameter[0] / 2 + 4, 0, 2 * Math.PI);
      context.stroke();
    }
    context.lineWidth = 1;
    context.font = '12px sans-serif';
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    const cx = cssWidth - 55;
    const cy = cssHeight - 45;
    const axes = [0, 1, 2].sort((a, b) => turn[2][a] - turn[2][b]);
    for (const k of axes) {
      const ex = turn[0][k];
      const ey = -turn[1][k];
      const along = Math.sqrt(ex * ex + ey * ey);
      context.beginPath();
      context.moveTo(cx, cy);
      context.lineTo(cx + 30 * ex, cy + 30 * ey);
      context.stroke();
      /* The label 11 px beyond the axis's end; an axis along the view is named below left. */
      if (along < 0.2) context.fillText('xyz'[k], cx - 11, cy + 11);
      else context.fillText('xyz'[k], cx + (30 + 11 / along) * ex, cy + (30 + 11 / along) * ey);
    }
    const perUnit = scale / ratio;
    const bar = tidyBelow((0.25 * cssWidth) / perUnit);
    const barLength = bar * perUnit;
    const y = cssHeight - 32;
    context.beginPath();
    context.moveTo(16, y - 4);
    context.lineTo(16, y);
    context.lineTo(16 + barLength, y);
    context.lineTo(16 + barLength, y - 4);
    context.stroke();
    context.textAlign = 'left';
    context.fillText(shortNumber(bar) + ' length units', 16, y - 12);
    context.fillText('= ' + shortNumber(bar * data.lengthUnitAu) + ' AU', 16, y + 12);
    context.setTransform(1, 0, 0, 1, 0, 0);
  }

  function draw() {
    fit();
    const scale = ((zoom * 0.45 * Math.min(cssWidth, cssHeight)) / extent) * ratio;
    const drawn = rasterise(scale);
    if (orderBox.checked) drawOrder();
    if (arrowsBox.checked) drawArrows(scale);
    context.putImageData(image, 0, 0);
    drawGuides(scale);
    pointAt(lastPointer);
    frames += 1;
    Object.assign(status.dataset, {
      drawn: String(frames),
      bodies: String(drawn),
      rings: String(data.rings),
      view: viewName,
      zoom: String(zoom),
      canvas: cssWidth + 'x' + cssHeight,
    });
  }

  let pending = false;
  function request() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      draw();
    });
  }

  /* Pointing: the body drawn nearest the pointer, within 5 pixels. */
  let lastPointer = null;
  const pointed = document.getElementById('pointed');
  function ringText(j) {
    if (ringOf[j] === 0) return 'central body';
    if (ringOf[j] < 0) return 'beyond the listed rings';
    if (data.rings === 0) return 'not known (no ring summary)';
    return 'ring ' + ringOf[j];
  }
  function number(v) {
    return v === 0 || (Math.abs(v) >= 1e-3 && Math.abs(v) < 1e4) ? v.toPrecision(7) : v.toExponential(6);
  }
  function triple(v, j) {
    return [0, 1, 2].map((k) => number(v[3 * j + k])).join(', ');
  }
  function pointAt(where) {
    pointerContext.clearRect(0, 0, pointer.width, pointer.height);
    if (!where || !bodyAt) return;
    const w = frameWidth;
    const h = frameHeight;
    const px = Math.floor(where.x * ratio);
    const py = Math.floor(where.y * ratio);
    const reach = Math.ceil(5 * ratio);
    let best = -1;
    let bestDistance = Infinity;
    for (let y = Math.max(0, py - reach); y <= Math.min(h - 1, py + reach); y++) {
      for (let x = Math.max(0, px - reach); x <= Math.min(w - 1, px + reach); x++) {
        const j = bodyAt[y * w + x];
        const distance = (x - px) * (x - px) + (y - py) * (y - py);
        if (j >= 0 && distance < bestDistance) {
          best = j;
          bestDistance = distance;
        }
      }
    }
    if (best < 0) {
      pointed.textContent = 'Point at a body to see its record.';
      return;
    }
    pointed.innerHTML = '';
    const lines = [
      'body ' + (best + 1) + ' of the file, ' + ringText(best),
      'mass ' + number(mass[best]),
      'position ' + triple(position, best),
      'velocity ' + triple(velocity, best),
      'radius ' + number(radius[best]),
      '(in the file\u2019s units, to 7 digits)',
    ];
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      pointed.append(p);
    }
    pointerContext.strokeStyle = ink;
    pointerContext.lineWidth = 1.5 * ratio;
    pointerContext.beginPath();
    pointerContext.arc(screenX[best], screenY[best], ((diameter[best] / 2) + 3) * ratio, 0, 2 * Math.PI);
    pointerContext.stroke();
  }

  /* Turning in screen space: a horizontal drag about the screen's up axis, a vertical
     one about its right axis, the rows kept orthonormal. */
  function combine(a, ca, b, cb) {
    return [0, 1, 2].map((k) => ca * a[k] + cb * b[k]);
  }
  function turnBy(aboutUp, aboutRight) {
    let [r, u, t] = turn;
    [r, t] = [combine(r, Math.cos(aboutUp), t, Math.sin(aboutUp)), combine(r, -Math.sin(aboutUp), t, Math.cos(aboutUp))];
    [u, t] = [combine(u, Math.cos(aboutRight), t, -Math.sin(aboutRight)), combine(u, Math.sin(aboutRight), t, Math.cos(aboutRight))];
    const norm = Math.hypot(...r);
    r = r.map((c) => c / norm);
    const along = u[0] * r[0] + u[1] * r[1] + u[2] * r[2];
    u = combine(u, 1, r, -along);
    const unorm = Math.hypot(...u);
    u = u.map((c) => c / unorm);
    t = [r[1] * u[2] - r[2] * u[1], r[2] * u[0] - r[0] * u[2], r[0] * u[1] - r[1] * u[0]];
    turn = [r, u, t];
    viewName = 'turned';
  }
  function show(view) {
    turn = views[view].map((row) => row.slice());
    viewName = view;
  }

  let drag = null;
  canvas.addEventListener('pointerdown', (event) => {
    drag = { x: event.clientX, y: event.clientY };
    canvas.setPointerCapture(event.pointerId);
    canvas.style.cursor = 'grabbing';
  });
  canvas.addEventListener('pointermove', (event) => {
    lastPointer = { x: event.offsetX, y: event.offsetY };
    if (!drag) {
      pointAt(lastPointer);
      return;
    }
    turnBy((event.clientX - drag.x) * 0.01, (event.clientY - drag.y) * 0.01);
    drag = { x: event.clientX, y: event.clientY };
    request();
  });
  canvas.addEventListener('pointerup', () => {
    drag = null;
    canvas.style.cursor = '';
  });
  canvas.addEventListener('pointerleave', () => {
    lastPointer = null;
    pointAt(null);
  });
  canvas.addEventListener(
    'wheel',
    (event) => {
      event.preventDefault();
      const notches = event.deltaMode === 1 ? event.deltaY / 3 : event.deltaY / 100;
      zoom *= Math.pow(1.1, -notches);
      request();
    },
    { passive: false }
  );
  canvas.addEventListener('dblclick', () => {
    showStart();
    request();
  });
  window.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const view = { x: 'x', y: 'y', z: 'z', o: 'oblique' }[event.key];
    if (!view) return;
    show(view);
    request();
  });
  arrowsBox.addEventListener('change', request);
  orderBox.addEventListener('change', request);
  window.addEventListener('resize', draw);
  window.addEventListener('hashchange', () => {
    takeAddress();
    draw();
  });

  const legendBox = document.getElementById('legend');
  legend.forEach((entry, i) => {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.checked = true;
    box.addEventListener('change', () => {
      shown[i] = box.checked ? 1 : 0;
      request();
    });
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.background = entry.colour;
    label.append(box, swatch, entry.label);
    legendBox.append(label);
  });

  draw();

  /* #bench=N: N frames drawn one after the other before the page has loaded, each turned
     a little, timed from the start of the drawing until a pixel of it can be read back
     (which waits for the canvas to be painted). */
  if (start.bench > 0) {
    const began = performance.now();
    for (let i = 0; i < start.bench; i++) {
      turnBy(0.02, 0.005);
      draw();
      context.getImageData(0, 0, 1, 1);
    }
    status.dataset.frameMs = ((performance.now() - began) / start.bench).toFixed(2);
  }
})();
