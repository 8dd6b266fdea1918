// Writes the HTML names the typing help offers, from the packages in package.json, as a C++
// source holding one JSON text: node markup-names.mjs OUT.cpp (run beside node_modules).
import {writeFileSync} from 'node:fs'
import {characterEntities} from 'character-entities'
import {htmlElementAttributes} from 'html-element-attributes'
import {enumeratedAttributes} from 'html-enumerated-attributes'
import {htmlTagNames} from 'html-tag-names'
import {htmlVoidElements} from 'html-void-elements'

const isName = (s) => /^[a-z][a-z0-9-]*$/.test(s)

// Each enumerated attribute's values, by element ("*" for every element).
const values = {}
for (const [attribute, infos] of Object.entries(enumeratedAttributes)) {
  for (const info of [infos].flat()) {
    const states = [info.states].flat(2).filter((s) => typeof s === 'string' && s !== '')
    if (!states.length) continue
    const elements = info.selector ? info.selector.split(',').map((s) => s.trim()) : ['*']
    for (const element of elements.filter((e) => e === '*' || isName(e))) {
      const own = (values[element] ??= {})
      own[attribute] = [...new Set([...(own[attribute] ?? []), ...states])].sort()
    }
  }
}

const data = {
  elements: [...htmlTagNames].sort(),
  void: [...htmlVoidElements].sort(),
  attributes: htmlElementAttributes,
  values,
  entities: Object.entries(characterEntities).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)),
}
// As numbers: a string literal this long is more than a pedantic build accepts.
const bytes = [...Buffer.from(JSON.stringify(data), 'utf8'), 0]
const lines = []
for (let i = 0; i < bytes.length; i += 24) lines.push(bytes.slice(i, i + 24).join(','))
writeFileSync(
  process.argv[2],
  '// Made at build time by markup-names.mjs; not to be edited.\n' +
    'extern const unsigned char kMarkupNamesJson[];\n' +
    `const unsigned char kMarkupNamesJson[] = {\n${lines.join(',\n')}};\n`,
)
