<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AboutTexts</name>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build 1.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larkspire Labs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larkspire is a small, fast and easy to use website building application. Enjoy using it to build the website of your dreams!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © 2026 %1. All rights reserved. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Information Is Unavailable At This Time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckTexts</name>
    <message>
        <source>The page does not start with &lt;!DOCTYPE html&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This doctype is not &lt;!DOCTYPE html&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end tag &lt;/%1&gt; closes no open element.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end tag &lt;/%1&gt; comes while &lt;%2&gt; inside it is still open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end tag &lt;/%1&gt; is not allowed here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tag &lt;%1&gt; is not allowed here; the browser moves or closes elements to place it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page ends while &lt;%1&gt; is still open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text is not allowed here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text is not allowed here in a table; the browser moves it before the table.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A comment is not allowed here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A doctype is only allowed at the start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;%1/&gt; does not close itself: only void elements such as &lt;br&gt; may end with &quot;/&gt;&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;&amp;&quot; starts no character reference; write &amp;amp; for an ampersand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A character reference must end with &quot;;&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This numeric character reference stands for no allowed character.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The attribute %1 is given twice; the second is ignored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unquoted attribute value holds &quot;&lt;&quot;, &quot;=&quot;, &quot;`&quot; or a quote; put the value in quotes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This attribute is malformed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tag is malformed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;&lt;/&gt;&quot; is no tag and is dropped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This comment is malformed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page ends inside a tag, comment or doctype.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This character is not allowed in a page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;&lt;?&quot; starts no tag; the browser reads it as a comment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The id &quot;%1&quot; is already used earlier in the page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This image has no alt text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page has no &lt;title&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &lt;html&gt; element has no lang attribute.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;%1&gt; is not an element of HTML.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not an attribute of &lt;%2&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;%1&gt; is obsolete; use CSS or a current element instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No problems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors: %1  Warnings: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next P&amp;roblem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;vious Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pro&amp;blems...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page&apos;s problems: click for the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line:Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Severity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2: the page could not be read: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClipboardTexts</name>
    <message>
        <source>You have not selected any text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentTexts</name>
    <message>
        <source>Changes made to the file you are currently working on will be lost. Do you wish to save this file before creating another?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes made to the file you are currently working on will be lost. Do you wish to save this file before opening another?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save your file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your file has been saved as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File save confirmation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program since you opened it. Save your version over it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 found unsaved changes to a new page from %2. Recover them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 found unsaved changes to %2 from %3. Recover them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot keep a recovery copy of your changes: %2. Save them yourself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program. Reload discards your unsaved changes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was deleted by another program. Save writes it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document has been sent to the printer!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not open %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not save %2: %3. The file on disk is unchanged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not save %2: %3. The file on disk may be incomplete; your text is still here, so save it again or under another name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not save %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not print to %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save your HTML file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a file for HTML&apos;ing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryTexts</name>
    <message>
        <source>Add Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1 (Ctrl+Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1 (Ctrl+Y)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LivePreviewTexts</name>
    <message>
        <source>The preview could not be updated: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MarkupTexts</name>
    <message>
        <source>Go to Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line (1 to %1), or line:column:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a line number. Type a line, such as 12, or a line and a column, such as 12:5.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap in Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag name, such as div or li:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was wrapped: type the name of a tag, such as div or li.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was wrapped: &quot;%1&quot; is not a tag name. A tag name starts with a letter and holds only letters, digits and hyphens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These lines were not commented out: they hold &quot;%1&quot;, which would end the comment early.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewAccess</name>
    <message>
        <source>a script may not read local files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not readable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a page of files takes no data sent to it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the loopback address 127.0.0.1 cannot be used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>outside the site&apos;s folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a hidden file or folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a link that leads outside the site&apos;s folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a file of type %1 cannot be loaded as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewTexts</name>
    <message>
        <source>Message from the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The page asked for %n more dialog box(es); they are not shown.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The page stopped answering, so the preview ended it. The next refresh shows the page again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not loaded: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not loaded: %1, and %2 more (point here for the list)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it could not be loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the page went there by itself; the preview stays on the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The preview cannot show pages: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The preview stopped. The next refresh shows the page again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Showing %1, a page of the site; the next refresh shows the page you edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a form was sent; the preview stays on the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;Link Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QWebEnginePage</name>
    <message>
        <source>Are you sure you want to leave this page? Changes that you made may not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchTexts</name>
    <message>
        <source>Not found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp; Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match whole word only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole word only</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>Source Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear HTML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert HTML Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UPDATE!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Update:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not open %2: the desktop has no program for it (xdg-open).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;rint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U&amp;ndo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;edo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;aste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Foreground</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Special</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H&amp;elp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines longer than %1 characters are shown in pieces, so that typing stays fast. The file keeps each line whole.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle &amp;Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Indent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ou&amp;tdent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Move Line Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Line Do&amp;wn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Du&amp;plicate Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap in Ta&amp;g...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to &amp;Line...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xpand Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;hrink Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;End Tags and Completion</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Write HTML pages by hand with a live preview.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page to open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: only one page is opened; ignored: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check each PAGE without opening a window. One line is printed for each problem, PAGE:LINE:COLUMN: error: MESSAGE, or warning: for a lesser one. The exit status is 1 if a page has an error, 2 if a page cannot be read, and 0 otherwise.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
