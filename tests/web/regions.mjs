// Reads a PNG screenshot and checks parts of it: the race shows sky above the horizon, the
// road in front of the player's truck, the player's truck and the trucks ahead of it, and the
// HUD's place panel and gas control in their corners. The colours are those of the desktop
// build's picture of the same moment of the race (tests/web/test.mjs says which), with room
// for the browser's own rasteriser and for the few frames the page runs on before its picture.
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

// The same picture with a box (in 1280 x 720 units) painted over in one colour: what a
// picture looks like that lacks whatever the box held.
export function paintedOver(image, [x0, y0, x1, y1], colour) {
  const sx = image.width / 1280, sy = image.height / 720;
  const inside = (x, y) => x >= x0 * sx && x < x1 * sx && y >= y0 * sy && y < y1 * sy;
  return { ...image, at: (x, y) => (inside(x, y) ? colour : image.at(x, y)) };
}

// Every other pixel of a box given in 1280 x 720 units.
function samples(image, [x0, y0, x1, y1]) {
  const sx = image.width / 1280, sy = image.height / 720;
  const px = [];
  for (let y = Math.floor(y0 * sy); y < Math.ceil(y1 * sy); y += 2)
    for (let x = Math.floor(x0 * sx); x < Math.ceil(x1 * sx); x += 2) px.push(image.at(x, y));
  return px;
}

const distance = (p, q) => Math.hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
const near = (colour, within) => (p) => distance(p, colour) < within;
// paint and signs; neither the road, the sand nor the sky comes close
const saturated = (p) => Math.max(...p) - Math.min(...p) > 80;
const white = (p) => Math.min(...p) > 225;
// the place panel's dark plate, with the sky's blue showing through it; not the road or sand,
// which are warmer, nor the bright sky itself
const darkPlate = (p) => Math.max(...p) < 140 && p[2] >= p[0] + 10;
// the see-through controls: a light grey wash over whatever lies behind them, road or sand,
// where the bare road is darker and the bare sand more yellow
const lightWash = (p) => Math.min(...p) > 110 && Math.max(...p) - Math.min(...p) < 35;

// Where each part is, in 1280 x 720 units, and the colours it has on the desktop.
export const parts = {
  // above where the rivals' place markers float over the horizon
  sky: [800, 100, 1030, 200],
  road: [600, 600, 900, 700],
  playerTruck: [560, 380, 720, 500],
  trucksAhead: [520, 290, 820, 365],
  gasControl: [1116, 526, 1256, 696],
  placePanel: [24, 24, 156, 116],
};
export const colours = {
  road: [111, 98, 80],
  // the sand beside the road, and the road as it looked in the browser with every pixel in shadow
  sand: [184, 162, 120],
  roadInShadow: [70, 66, 60],
};

// Each check of a race picture (a readPng result), with what it measured.
export function checkRaceImage(image) {
  const share = (box, test) => {
    const px = samples(image, box);
    return px.filter(test).length / px.length;
  };
  const pct = (v) => `${Math.round(v * 100)}%`;
  const sky = samples(image, parts.sky);
  const skyMean = [0, 1, 2].map((i) => sky.reduce((s, p) => s + p[i], 0) / sky.length);
  // blue sky and its white clouds, never the warm ground, a mesa or a dark marker
  const skyLike = sky.filter((p) => p[2] >= p[0] && Math.max(...p) > 140).length / sky.length;
  const road = share(parts.road, near(colours.road, 28));
  const player = share(parts.playerTruck, saturated);
  const ahead = share(parts.trucksAhead, saturated);
  const gasPanel = share(parts.gasControl, lightWash);
  const gasLabel = share(parts.gasControl, white);
  const boardPanel = share(parts.placePanel, darkPlate);
  const boardText = share(parts.placePanel, white);
  return [
    { part: "sky", what: `sky above the horizon (${skyMean.map(Math.round).join(",")})`,
      ok: skyMean[2] > skyMean[0] + 30 && skyLike > 0.95 },
    { part: "road", what: `the road in front of the truck (${pct(road)} road colour)`, ok: road > 0.6 },
    { part: "playerTruck", what: `the player's truck (${pct(player)} paint)`, ok: player > 0.5 },
    { part: "trucksAhead", what: `trucks on the road ahead (${pct(ahead)} paint)`, ok: ahead > 0.15 },
    { part: "gasControl", what: `the gas control, a light panel with its label (${pct(gasPanel)} panel, ${pct(gasLabel)} label)`,
      ok: gasPanel > 0.6 && gasLabel > 0.005 && gasLabel < 0.3 },
    { part: "placePanel", what: `the place panel with its figures (${pct(boardPanel)} panel, ${pct(boardText)} figures)`,
      ok: boardPanel > 0.5 && boardText > 0.03 && boardText < 0.4 },
  ];
}

export const checkRaceShot = (file) => checkRaceImage(readPng(file));
