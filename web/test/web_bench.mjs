// Figures of the web build in headless Chromium (never a verdict): transfer size, navigation
// start to the first drawn frame against an empty page that draws one WebGL frame, CPU per
// frame while drilling on level 6, memory, and the time from a dock to its save in
// IndexedDB. Usage: node web_bench.mjs DIST_DIR
import { Browser } from './cdp.mjs';
import { serve } from '../tools/serve.mjs';
import { readdirSync, readFileSync, mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { gzipSync, brotliCompressSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [dist] = process.argv.slice(2);
if (!dist) { console.error('usage: node web_bench.mjs DIST_DIR'); process.exit(2); }
const rows = [];
const row = (m, f, n = '') => { rows.push([m, f, n]); console.error(`${m}: ${f}`); };
const med = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const MiB = (b) => (b / 1048576).toFixed(2) + ' MiB';

// Transfer size, compressed as a host would serve it.
let gz = 0, br = 0, raw = 0;
for (const f of readdirSync(dist)) {
  const b = readFileSync(join(dist, f));
  raw += b.length;
  const png = f.endsWith('.png');
  gz += png ? b.length : gzipSync(b, { level: 9 }).length;
  br += png ? b.length : brotliCompressSync(b).length;
}
row('transfer size, gzip', MiB(gz), `brotli ${MiB(br)}, raw ${MiB(raw)}; target <= 1.5 MiB`);

const floorDir = mkdtempSync(join(tmpdir(), 'seadig-floor-'));
writeFileSync(join(floorDir, 'index.html'), `<!doctype html><meta name="viewport" content="width=device-width">
<canvas id="c" style="width:100vw;height:100vh"></canvas><script>
const gl = document.getElementById('c').getContext('webgl2');
gl.clearColor(0.1, 0.2, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT);
requestAnimationFrame(() => { window.floorAt = performance.now(); });
</script>`);
const server = await serve(dist, 0), floor = await serve(floorDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const floorUrl = `http://127.0.0.1:${floor.address().port}/`;
const browser = await Browser.launch();
try {
  const page = await browser.newPage();
  await page.emulatePhone(360, 780, 3);
  await page.send('Network.enable');

  async function load(u, expr) {
    await page.goto(u);
    return page.eval(expr);
  }
  const kRuns = 7;
  await page.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.send('Network.setBypassServiceWorker', { bypass: true });
  const fromNet = [], floorNet = [];
  for (let i = 0; i < kRuns; i++) {
    floorNet.push(await load(floorUrl, 'new Promise((r) => { const f = () => window.floorAt ? r(window.floorAt) : requestAnimationFrame(f); f(); })'));
    fromNet.push(await load(url, 'seadigFirstFrame.then(() => seadigFirstFrameAt)'));
  }
  row('navigation to first frame, server', `${med(fromNet).toFixed(0)} ms vs floor ${med(floorNet).toFixed(0)} ms = ${(med(fromNet) / med(floorNet)).toFixed(2)}x`, 'median of 7; target <= 0.5 s');
  await page.send('Network.setCacheDisabled', { cacheDisabled: false });
  await page.send('Network.setBypassServiceWorker', { bypass: false });
  await load(url, 'navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller ? 1 : new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r)))');
  const fromSw = [], floorWarm = [];
  for (let i = 0; i < kRuns; i++) {
    floorWarm.push(await load(floorUrl, 'new Promise((r) => { const f = () => window.floorAt ? r(window.floorAt) : requestAnimationFrame(f); f(); })'));
    fromSw.push(await load(url, 'seadigFirstFrame.then(() => seadigFirstFrameAt)'));
  }
  row('navigation to first frame, offline copy', `${med(fromSw).toFixed(0)} ms vs floor ${med(floorWarm).toFixed(0)} ms = ${(med(fromSw) / med(floorWarm)).toFixed(2)}x`, 'service worker cache vs the floor from the HTTP cache; target <= 0.25 s');

  // Level 6, everything at its maximum (developer keys), drilling down.
  await load(url + '?developer-keys', 'seadigFirstFrame');
  await page.eval(`(() => {
    Module.ccall('seadig_dev_set_string', 'number', ['string', 'string'], ['Mode', 'story']);
    for (const [k, v] of [['LevelToLoad', 6], ['SawTutorial', 1]])
      Module.ccall('seadig_dev_set_int', 'number', ['string', 'number'], [k, v]);
    Module.ccall('seadig_dev_load', 'number', ['string'], ['Game']);
  })()`);
  const frame = 'new Promise((r) => requestAnimationFrame(() => r()))';
  const until = async (pred, n) => page.eval(`(async () => { for (let i = 0; i < ${n}; i++) { const d = seadigDump(); if (d && (${pred})(d)) return d; await ${frame}; } return null; })()`);
  await until('(d) => d.scene === "Game"', 600);
  const key = async (type, k, code, vk) => page.send('Input.dispatchKeyEvent', { type, key: k, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk });
  await key('keyDown', 'g', 'KeyG', 71); await key('keyUp', 'g', 'KeyG', 71);
  await until('(d) => d.vitals && d.vitals.drill >= 6', 120);
  await page.eval(`(() => { window.__ft = []; Module.preMainLoop = () => { window.__t0 = performance.now(); };
    Module.postMainLoop = () => { window.__ft.push(performance.now() - window.__t0); }; })()`);
  await key('keyDown', 'ArrowDown', 'ArrowDown', 40);
  const d6 = await until('(d) => d.submarine && d.submarine.y <= -40', 900);
  await key('keyUp', 'ArrowDown', 'ArrowDown', 40);
  const ft = await page.eval('window.__ft.splice(0)');
  row('CPU per frame, drilling on level 6', `median ${med(ft).toFixed(2)} ms, p99 ${pct(ft, 0.99).toFixed(2)} ms`, `${ft.length} frames, down to row ${-(d6 || (await page.eval('seadigDump()'))).submarine.y}; the page's frame callback`);
  const heap = await page.send('Runtime.getHeapUsage');
  const wasm = await page.eval('HEAP8.buffer.byteLength');
  row('memory, wasm heap + JS heap', `${MiB(wasm + heap.usedSize)}`, `wasm ${MiB(wasm)}, JS ${MiB(heap.usedSize)}; target <= 48 MiB`);

  // Docks: from level 1's spot, one cell down and back up, 50 times.
  await page.eval(`(() => {
    for (const [k, v] of [['LevelToLoad', 1]]) Module.ccall('seadig_dev_set_int', 'number', ['string', 'number'], [k, v]);
    Module.ccall('seadig_dev_load', 'number', ['string'], ['Game']);
  })()`);
  await until('(d) => d.scene === "Game" && d.frame > 2', 600);
  const lat = [];
  const rectOf = (name) => page.eval(`(() => {
    const s = Module.ccall('seadig_button_rect', 'string', ['string'], [${JSON.stringify(name)}]);
    if (!s) return null;
    const [x, y, w, h] = s.split(' ').map(Number);
    return { x: x + w / 2, y: y + h / 2 };
  })()`);
  const tapButton = async (name) => {
    const p = await rectOf(name);
    if (!p) return false;
    await page.touch('touchStart', [p]); await page.touch('touchEnd', []);
    return true;
  };
  for (let i = 0; i < 60 && lat.length < 50; i++) {
    // Whatever is open closes first: the mothership menu, an alert.
    let d = await page.eval('seadigDump()');
    if (d.widgets.mothershipMenu && d.widgets.mothershipMenu.shown) {
      await tapButton('CloseMenu');
      await until('(d) => !d.widgets.mothershipMenu.shown', 120);
    }
    if (await tapButton('AlertClose')) await until('(d) => !(d.alert && d.alert.shown)', 120);
    await key('keyDown', 'ArrowDown', 'ArrowDown', 40);
    await until('(d) => d.submarine.targetY === -1', 600);
    await key('keyUp', 'ArrowDown', 'ArrowDown', 40);
    if (!await until('(d) => d.submarine.y === -1 && d.submarine.atRest', 600)) { console.error('dock: not down', JSON.stringify((await page.eval('seadigDump()')).submarine)); continue; }
    await page.eval('seadigSaved()');
    const before = await page.eval('seadigStore.latencies.length');
    await key('keyDown', 'ArrowUp', 'ArrowUp', 38);
    await until('(d) => d.submarine.targetY === 0', 600);
    await key('keyUp', 'ArrowUp', 'ArrowUp', 38);
    if (!await until('(d) => d.widgets.mothershipMenu && d.widgets.mothershipMenu.shown', 600)) { console.error('dock: no menu'); continue; }
    await page.eval('seadigSaved()');
    const l = await page.eval(`seadigStore.latencies.slice(${before})`);
    if (l.length) lat.push(Math.max(...l));
  }
  row('dock to its save in IndexedDB', lat.length ? `median ${med(lat).toFixed(1)} ms, worst ${Math.max(...lat).toFixed(1)} ms` : 'not measured', `${lat.length} docks`);
} finally {
  await browser.close();
  server.close(); floor.close();
  rmSync(floorDir, { recursive: true, force: true });
}
console.log('measure'.padEnd(42) + 'figure'.padEnd(44) + 'note');
for (const [m, f, n] of rows) console.log(m.padEnd(42) + f.padEnd(44) + n);
