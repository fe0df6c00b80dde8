// The yardstick of wiz_pdf_bench.sh: a one-page document (a heading and a paragraph, in the Roboto
// fonts the generator uses) made by pdfmake as a plain program would, from the generator's packages.
//   node pdfmake_one_page.mjs <wiz_pdf folder> <output PDF>
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [wizPdf, output] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(wizPdf), 'package.json'));
const pdfmake = require('pdfmake');
pdfmake.addFonts(require('pdfmake/fonts/Roboto'));
pdfmake.setUrlAccessPolicy(() => false);
pdfmake.setLocalAccessPolicy(() => true);
const doc = pdfmake.createPdf({
    content: [
        { text: 'Jedna strona', fontSize: 15, bold: true, margin: [0, 0, 0, 8] },
        'Dokument o jednej stronie z nagłówkiem i akapitem tekstu, złożony przez pdfmake tak, jak robi to zwykły program.',
    ],
});
writeFileSync(output, await doc.getBuffer());
