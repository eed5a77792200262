// Writes the static files of a web build into a folder: the page, the game, its icons, the
// manifest and a service worker that names its cache by the build's content.
// Usage: node dist.mjs BUILD_DIR ICON_DIR OUT_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync, rmSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [build, icons, out] = process.argv.slice(2);
if (!out) { console.error('usage: node dist.mjs BUILD_DIR ICON_DIR OUT_DIR'); process.exit(2); }
const web = join(dirname(fileURLToPath(import.meta.url)), '..');
if (existsSync(out)) for (const f of ['sw.js', 'index.html']) rmSync(join(out, f), { force: true });
mkdirSync(out, { recursive: true });

const files = [
  [join(web, 'index.html'), 'index.html'],
  [join(web, 'shell.js'), 'shell.js'],
  [join(build, 'seadig.js'), 'seadig.js'],
  [join(build, 'seadig.wasm'), 'seadig.wasm'],
  [join(build, 'seadig.data'), 'seadig.data'],
  [join(icons, 'icon-192.png'), 'icon-192.png'],
  [join(icons, 'icon-512.png'), 'icon-512.png'],
  [join(icons, 'icon-maskable-512.png'), 'icon-maskable-512.png'],
];
for (const [from, to] of files) copyFileSync(from, join(out, to));

const manifest = {
  name: 'Seadig',
  short_name: 'Seadig',
  description: 'Drill the sea floor, sell the ore, find the treasure.',
  id: './',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'portrait',
  background_color: '#101a2c',
  theme_color: '#101a2c',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};
writeFileSync(join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

const names = [...files.map(([, to]) => to), 'manifest.webmanifest'];
const hash = createHash('sha256');
for (const n of names) hash.update(n).update(readFileSync(join(out, n)));
const build_id = hash.digest('hex').slice(0, 16);
const list = ['./', ...names.map((n) => './' + n)];
const sw = readFileSync(join(web, 'sw.js'), 'utf8')
  .replace('@BUILD@', build_id).replace('@FILES@', JSON.stringify(list));
writeFileSync(join(out, 'sw.js'), sw);
console.log(build_id);
