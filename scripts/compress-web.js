#!/usr/bin/env node
// Writes NAME.br and NAME.gz beside each named file of the browser build, at the strongest settings: a
// copy is made once per build and sent on every first visit (tests/web/serve.js picks it by the
// request's Accept-Encoding; docs/WEB.md says how other hosts do). A copy newer than its file is kept.
// node's own zlib has both encodings, so the build needs nothing more.
//   node scripts/compress-web.js DIR FILE...
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { promisify } = require('util');

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

const [dir, ...names] = process.argv.slice(2);
if (!dir || names.length === 0) {
  console.error('usage: node scripts/compress-web.js DIR FILE...');
  process.exit(2);
}

async function compress(name) {
  const file = path.join(dir, name);
  const stat = fs.statSync(file);
  const fresh = (copy) => {
    const s = fs.statSync(copy, { throwIfNoEntry: false });
    return s && s.mtimeMs >= stat.mtimeMs;
  };
  if (fresh(file + '.br') && fresh(file + '.gz')) return;
  const bytes = fs.readFileSync(file);
  const { constants: c } = zlib;
  const [br, gz] = await Promise.all([
    // The largest window: the program and the packed files are megabytes, and every browser that
    // takes br decodes it.
    brotli(bytes, { params: { [c.BROTLI_PARAM_QUALITY]: c.BROTLI_MAX_QUALITY, [c.BROTLI_PARAM_LGWIN]: 24,
                              [c.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
    gzip(bytes, { level: zlib.constants.Z_BEST_COMPRESSION }),
  ]);
  // Written beside and renamed over, so a host never sends half a copy.
  for (const [suffix, data] of [['.br', br], ['.gz', gz]]) {
    fs.writeFileSync(file + suffix + '.part', data);
    fs.renameSync(file + suffix + '.part', file + suffix);
  }
  const pct = (n) => ((100 * n) / Math.max(bytes.length, 1)).toFixed(0) + '%';
  console.log(`compress-web: ${name} ${bytes.length} bytes, br ${br.length} (${pct(br.length)}), ` +
              `gzip ${gz.length} (${pct(gz.length)})`);
}

Promise.all(names.map(compress)).catch((e) => {
  console.error(`compress-web: ${e.message}`);
  process.exit(1);
});
