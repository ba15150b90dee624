<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>toolkit</name>
    <message>
        <source>%1.</source>
        <comment>an error&apos;s text, ended as a sentence</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>Resource %1 not found</source>
        <translation>Ресурс %1 не найден</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>«%1» не является целым числом</translation>
    </message>
    <message>
        <source>Invalid floating point operation</source>
        <translation>Недопустимая операция с плавающей точкой</translation>
    </message>
    <message>
        <source>Floating point division by zero</source>
        <translation>Деление на ноль в вычислении с плавающей точкой</translation>
    </message>
    <message>
        <source>The font %1 is missing</source>
        <translation>Нет шрифта %1</translation>
    </message>
    <message>
        <source>The font %1, which this window is laid out for, is not installed, so some of its texts are cut. Install the package %2: sudo apt-get install %2</source>
        <translation>Шрифт %1, под который размечено это окно, не установлен, поэтому часть надписей обрезана. Установите пакет %2: sudo apt-get install %2</translation>
    </message>
</context>
</TS>
