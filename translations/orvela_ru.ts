<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>TForm1</name>
    <message>
        <source>Закрыть прессформу</source>
        <translation>Закрыть прессформу</translation>
    </message>
    <message>
        <source>Открыть прессформу</source>
        <translation>Открыть прессформу</translation>
    </message>
    <message>
        <source>Шнек на впрыск</source>
        <translation>Шнек на впрыск</translation>
    </message>
    <message>
        <source>Отвод шнека</source>
        <translation>Отвод шнека</translation>
    </message>
    <message>
        <source>Выталкиватель в работе</source>
        <translation>Выталкиватель в работе</translation>
    </message>
    <message>
        <source>Впрыск / пластификация</source>
        <translation>Впрыск / пластификация</translation>
    </message>
    <message>
        <source>                                    Мнемосхема   работы  ТПА   ORVELA  170         V 1.0   (Demo)</source>
        <translation>                                    Мнемосхема   работы  ТПА   ORVELA  170         V 1.0   (Demo)</translation>
    </message>
    <message>
        <source>Сопло &lt;-</source>
        <translation>Сопло &lt;-</translation>
    </message>
    <message>
        <source>Сопло -&gt;</source>
        <translation>Сопло -&gt;</translation>
    </message>
    <message>
        <source>Форма -&gt;</source>
        <translation>Форма -&gt;</translation>
    </message>
    <message>
        <source>Форма &lt;-</source>
        <translation>Форма &lt;-</translation>
    </message>
    <message>
        <source>Толкат.</source>
        <translation>Толкат.</translation>
    </message>
    <message>
        <source>Цикл</source>
        <translation>Цикл</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Впрыск</source>
        <translation>Впрыск</translation>
    </message>
    <message>
        <source>Закрыть программу</source>
        <translation>Закрыть программу</translation>
    </message>
</context>
<context>
    <name>orvela</name>
    <message>
        <source>The moulding-machine mimic of the LPT suite: an animated ORVELA 170 injection-moulding machine.</source>
        <translation>Мнемосхема литьевой машины из пакета LPT: анимированный термопластавтомат ORVELA 170.</translation>
    </message>
</context>
</TS>
