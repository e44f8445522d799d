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

// An RGBA picture as PNG bytes.
function encode(image) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(image.width, 0);
  header.writeUInt32BE(image.height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const stride = image.width * 4;
  const raw = Buffer.alloc((stride + 1) * image.height);
  for (let y = 0; y < image.height; y++) image.rgba.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The picture at `width` x `height`, a pixel taken from the middle of each block (a device-pixel
// screenshot brought to CSS pixels).
function shrink(image, width, height) {
  if (image.width === width && image.height === height) return image;
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    const sy = Math.min(image.height - 1, Math.floor(((y + 0.5) * image.height) / height));
    for (let x = 0; x < width; x++) {
      const sx = Math.min(image.width - 1, Math.floor(((x + 0.5) * image.width) / width));
      image.rgba.copy(rgba, (y * width + x) * 4, (sy * image.width + sx) * 4, (sy * image.width + sx) * 4 + 4);
    }
  }
  return { width, height, rgba };
}

// The solid patches of one colour (within `tolerance` per channel), largest first: each one's centre,
// pixel count and bounding box. A control is a filled shape of a flat colour; a gradient crossing the
// colour makes thin, ragged patches instead, told apart by how little of their box they fill.
function patches(image, [r, g, b], tolerance = 8) {
  const { width, height, rgba } = image;
  const match = new Uint8Array(width * height);
  for (let i = 0; i < width * height; i++)
    match[i] = Math.abs(rgba[i * 4] - r) <= tolerance && Math.abs(rgba[i * 4 + 1] - g) <= tolerance &&
               Math.abs(rgba[i * 4 + 2] - b) <= tolerance ? 1 : 0;
  const found = [];
  const stack = [];
  for (let start = 0; start < width * height; start++) {
    if (match[start] !== 1) continue;
    let count = 0, sx = 0, sy = 0, x0 = width, y0 = height, x1 = 0, y1 = 0;
    match[start] = 2;
    stack.push(start);
    while (stack.length) {
      const i = stack.pop();
      const x = i % width, y = (i - x) / width;
      count++;
      sx += x;
      sy += y;
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      for (const j of [x > 0 ? i - 1 : -1, x < width - 1 ? i + 1 : -1, y > 0 ? i - width : -1,
                       y < height - 1 ? i + width : -1])
        if (j >= 0 && match[j] === 1) {
          match[j] = 2;
          stack.push(j);
        }
    }
    const box = (x1 - x0 + 1) * (y1 - y0 + 1);
    found.push({ x: sx / count, y: sy / count, count, width: x1 - x0 + 1, height: y1 - y0 + 1, fill: count / box });
  }
  return found.sort((a, b) => b.count - a.count);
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

module.exports = { decode, encode, shrink, patches, variety };
