// Reads the PNG screenshots Chromium takes (8-bit RGB or RGBA, not interlaced) into RGBA pixels, and
// finds what the tests look for in them.
'use strict';
const zlib = require('zlib');

function decode(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error('unsupported PNG layout');
    } else if (type === 'IDAT') {
      idat.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; i++)
    for (let k = 0; k < 3; k++) rgba[i * 4 + k] = rows[i * channels + k];
  return { width, height, rgba };
}

// Where the pixels of one colour are (within `tolerance` per channel): their centre and how many.
function findColour(image, [r, g, b], tolerance = 12) {
  let count = 0, sx = 0, sy = 0;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      const i = (y * image.width + x) * 4;
      if (Math.abs(image.rgba[i] - r) <= tolerance && Math.abs(image.rgba[i + 1] - g) <= tolerance &&
          Math.abs(image.rgba[i + 2] - b) <= tolerance) {
        count++;
        sx += x;
        sy += y;
      }
    }
  }
  return count ? { x: sx / count, y: sy / count, count } : { count: 0 };
}

// How varied a picture is: the number of distinct colours (at 5 bits a channel) and the spread of its
// brightness. A blank or cleared canvas has one colour and no spread.
function variety(image) {
  const colours = new Set();
  let sum = 0, sum2 = 0;
  const n = image.width * image.height;
  for (let i = 0; i < n; i++) {
    const r = image.rgba[i * 4], g = image.rgba[i * 4 + 1], b = image.rgba[i * 4 + 2];
    colours.add(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    const l = 0.3 * r + 0.59 * g + 0.11 * b;
    sum += l;
    sum2 += l * l;
  }
  const mean = sum / n;
  return { colours: colours.size, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)), mean };
}

module.exports = { decode, findColour, variety };
