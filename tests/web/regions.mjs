// Reads a PNG screenshot and checks parts of it: the race shows road below the horizon, sky
// above it, trucks on the road ahead and the HUD's place panel and gas control in their
// corners.
import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";

// 8-bit RGB or RGBA, not interlaced: what Chromium writes.
export function readPng(file) {
  const data = readFileSync(file);
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    const type = data.toString("latin1", at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error(`${file}: not an 8-bit RGB(A) PNG`);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return { width, height, at: (x, y) => [0, 1, 2].map((i) => pixels[y * stride + x * channels + i]) };
}

// Mean colour and the share of pixels far from it, over a box given in 1280 x 720 units.
export function region(image, [x0, y0, x1, y1]) {
  const sx = image.width / 1280, sy = image.height / 720;
  const px = [];
  for (let y = Math.floor(y0 * sy); y < Math.ceil(y1 * sy); y += 2)
    for (let x = Math.floor(x0 * sx); x < Math.ceil(x1 * sx); x += 2) px.push(image.at(x, y));
  const mean = [0, 1, 2].map((i) => px.reduce((s, p) => s + p[i], 0) / px.length);
  const far = px.filter((p) => Math.hypot(p[0] - mean[0], p[1] - mean[1], p[2] - mean[2]) > 40).length / px.length;
  return { mean, far };
}

const saturated = (p) => Math.max(...p) - Math.min(...p) > 80;

// Each check of a race screenshot, with what it measured.
export function checkRaceShot(file) {
  const image = readPng(file);
  const share = ([x0, y0, x1, y1], test) => {
    const sx = image.width / 1280, sy = image.height / 720;
    let hit = 0, all = 0;
    for (let y = Math.floor(y0 * sy); y < Math.ceil(y1 * sy); y += 2)
      for (let x = Math.floor(x0 * sx); x < Math.ceil(x1 * sx); x += 2, all++) if (test(image.at(x, y))) hit++;
    return hit / all;
  };
  const rgb = (m) => m.map((v) => Math.round(v)).join(",");
  const near = (colour, within) => (p) => Math.hypot(p[0] - colour[0], p[1] - colour[1], p[2] - colour[2]) < within;
  const white = (p) => Math.min(...p) > 225;
  const sky = region(image, [800, 110, 1030, 250]);
  // Level1's road colour, as lit by the sun
  const road = share([320, 300, 960, 720], near([91, 81, 71], 30));
  const trucks = share([420, 280, 800, 520], saturated);
  const gasLabel = share([1116, 526, 1256, 696], white);
  const gasPanel = share([1116, 526, 1256, 696], (p) => Math.max(...p) - Math.min(...p) < 60 && Math.min(...p) > 120);
  // the place panel in the top left corner, with its title and figures
  const boardText = share([24, 24, 156, 116], white);
  const boardPanel = share([24, 24, 156, 116], near([71, 89, 106], 25));
  const pct = (v) => `${Math.round(v * 100)}%`;
  return [
    { what: `sky above the horizon (${rgb(sky.mean)})`, ok: sky.mean[2] > sky.mean[0] + 30 && sky.far < 0.05 },
    { what: `road below it (${pct(road)} road colour)`, ok: road > 0.2 },
    { what: `trucks on the road ahead (${pct(trucks)} strong colour)`, ok: trucks > 0.25 },
    { what: `the gas control, a light panel with its label (${pct(gasPanel)} panel, ${pct(gasLabel)} label)`,
      ok: gasPanel > 0.6 && gasLabel > 0.005 && gasLabel < 0.3 },
    { what: `the place panel with its figures (${pct(boardPanel)} panel, ${pct(boardText)} figures)`,
      ok: boardPanel > 0.5 && boardText > 0.03 && boardText < 0.4 },
  ];
}
